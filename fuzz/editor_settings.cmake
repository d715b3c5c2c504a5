# e_data\EditConfig.dat and PrjOption.dat.
zmb_fuzzer(fuzz_editor_settings SOURCES EditorSettingsFuzz.cpp DEPS zmb_data)
