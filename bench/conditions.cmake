# Conditions: a frame of 200 characters' idle flows testing their start conditions.
zmb_bench(bench_conditions SOURCES ConditionBench.cpp DEPS zmb_game_objects zmb_game_scenes)
