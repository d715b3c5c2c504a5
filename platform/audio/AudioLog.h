// Where the audio layer's own failure lines go. The layer sits below the
// program's logs, so the program (common/) installs a sink that writes to
// its report log; without one the lines are dropped.
#pragma once

#include <string>

using AudioLogSink = void (*)(const std::string& line);

void AudioSetLogSink(AudioLogSink sink);
void AudioLog(const std::string& line);
