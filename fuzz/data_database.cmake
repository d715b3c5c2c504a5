zmb_fuzzer(fuzz_database SOURCES DatabaseFuzz.cpp DEPS zmb_data_globals)
