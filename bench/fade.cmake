zmb_bench(bench_fade SOURCES FadeBench.cpp DEPS zmb_game_core)
