# System.ini with the display-mode choice, and Option.dat.
zmb_fuzzer(fuzz_game_settings SOURCES GameSettingsFuzz.cpp DEPS zmb_game_core)
