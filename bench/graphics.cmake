zmb_bench(bench_graphics SOURCES GraphicsBench.cpp DEPS zmb_game_core)
