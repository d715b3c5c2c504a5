# Stage files: the reader on damaged input.
zmb_fuzzer(fuzz_stage SOURCES StageFuzz.cpp DEPS zmb_data_globals)
