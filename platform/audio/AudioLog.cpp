/*
 * Passes each line to the current sink, read once so that a concurrent change cannot null it
 * between test and call.
 */
#include "platform/audio/AudioLog.h"

#include <atomic>

namespace {
std::atomic<AudioLogSink> g_Sink{nullptr};
}

void AudioSetLogSink(AudioLogSink sink)
{
    g_Sink = sink;
}

void AudioLog(const std::string& line)
{
    if (AudioLogSink sink = g_Sink.load())
        sink(line);
}
