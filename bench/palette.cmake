# The palette windows: one repaint of a window showing 240 entries.
zmb_bench(bench_palette SOURCES PaletteBench.cpp DEPS zmb_editor_app)
target_compile_definitions(bench_palette PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
