# The database window: opening it on full tables, and the sample's
# per-frame repaint.
zmb_bench(bench_database SOURCES DatabaseBench.cpp DEPS zmb_editor_database zmb_bench_sample_project)
