# The flow runtime: a frame of 200 characters' flows, a key-sequence match.
zmb_bench(bench_flow SOURCES FlowBench.cpp DEPS zmb_game_objects zmb_game_scenes)
