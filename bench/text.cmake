zmb_bench(bench_text SOURCES TextBench.cpp DEPS zmb_game_core)
