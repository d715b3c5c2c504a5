# Stages as the play runs them: a fuzzed stage loaded in the game's form and
# played a capped number of frames in memory.
zmb_fuzzer(fuzz_play SOURCES PlayFuzz.cpp DEPS zmb_game_scenes zmb_game_objects)
