// Setting up the progress record for a new game.
#pragma once

#include <string>

// A new story: the record reset, the cursor on the map's start, round 0 and
// the story's lives (one is in play: the stock holds lives - 1).
void NewStory();
// A game from a stage file (free play, the command line, the file request):
// loads the stage for play and sets world and stage 1 and the free-play
// lives (unlimited for the command-line stage). 0 when the stage cannot be
// loaded or its path cannot be made relative.
int StartStageFile(const std::string& path, int newest);
