# The bounded readers of the audio files.
zmb_fuzzer(fuzz_smf SOURCES SmfFuzz.cpp DEPS zmb_common)
zmb_fuzzer(fuzz_wav SOURCES WavFuzz.cpp DEPS zmb_common)
zmb_fuzzer(fuzz_ogg SOURCES OggFuzz.cpp DEPS zmb_platform_audio)
