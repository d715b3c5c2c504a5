# The notice channel's frames, as the editor receives them.
zmb_fuzzer(fuzz_notice SOURCES NoticeFuzz.cpp DEPS zmb_platform_system)
