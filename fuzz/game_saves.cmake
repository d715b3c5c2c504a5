# Save slots, Challenge.dat, ranking files and KeyConfig.dat.
zmb_fuzzer(fuzz_game_saves SOURCES GameSaveFuzz.cpp DEPS zmb_game_scenes)
