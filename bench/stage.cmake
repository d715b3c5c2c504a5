# The 512 x 512 stage: save and load time (the editor's form and the game's) and peak memory.
zmb_bench(bench_stage SOURCES StageBench.cpp DEPS zmb_data_globals zmb_game_core)
