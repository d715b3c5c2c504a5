# The character data window: opening it on a large common palette, and one
# step to the next entry.
zmb_bench(bench_chara SOURCES CharaDataBench.cpp DEPS zmb_editor_flow zmb_bench_sample_project)
