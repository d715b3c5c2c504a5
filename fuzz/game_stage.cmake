# Stage files as the game reads them (placed-object lists).
zmb_fuzzer(fuzz_game_stage SOURCES GameStageFuzz.cpp DEPS zmb_data_globals)
