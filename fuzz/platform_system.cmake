# The string notes of program files that the game-program search reads.
zmb_fuzzer(fuzz_exe_strings SOURCES ExeStringsFuzz.cpp DEPS zmb_platform_system)
