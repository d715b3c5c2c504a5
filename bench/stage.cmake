# The 512 x 512 stage: save and load time and peak memory.
zmb_bench(bench_stage SOURCES StageBench.cpp DEPS zmb_data_globals)
