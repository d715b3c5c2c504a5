# The mixer's cost per second of audio: 16 sound-effect voices and one MIDI song.
zmb_bench(bench_audio SOURCES AudioBench.cpp DEPS zmb_common)
