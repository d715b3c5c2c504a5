# The block data window: opening it on a large common palette, and one step
# to the next entry.
zmb_bench(bench_block SOURCES BlockDataBench.cpp DEPS zmb_editor_database zmb_bench_sample_project)
