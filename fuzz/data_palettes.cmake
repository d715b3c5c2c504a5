# The common palette and stage palette files.
zmb_fuzzer(fuzz_palettes SOURCES PaletteFuzz.cpp DEPS zmb_data_globals)
