# The database window: opening it on full tables, and the sample's
# per-frame repaint.
zmb_bench(bench_database SOURCES DatabaseBench.cpp DEPS zmb_editor_database)
target_compile_definitions(bench_database PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
