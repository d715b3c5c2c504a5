zmb_bench(bench_effects SOURCES EffectsBench.cpp DEPS zmb_game_core)
