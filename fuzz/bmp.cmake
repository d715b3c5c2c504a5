zmb_fuzzer(fuzz_bmp SOURCES BmpFuzz.cpp DEPS zmb_common)
