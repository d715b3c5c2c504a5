# System.dat and WorldMap.dat readers.
zmb_fuzzer(fuzz_system SOURCES SystemFuzz.cpp DEPS zmb_data_globals)
