# Palette entries with their behaviour records (flows, commands, move and
# shot parameters).
zmb_fuzzer(fuzz_entries SOURCES EntryFuzz.cpp DEPS zmb_data_globals)
