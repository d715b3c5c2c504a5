# The block data window: opening it on a large common palette, and one step
# to the next entry.
zmb_bench(bench_block SOURCES BlockDataBench.cpp DEPS zmb_editor_database)
target_compile_definitions(bench_block PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
