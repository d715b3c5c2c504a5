# Replay files: the stage part, the run-length record and the progress record.
zmb_fuzzer(fuzz_replay SOURCES ReplayFuzz.cpp DEPS zmb_game_scenes)
