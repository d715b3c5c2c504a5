# The palette windows: one repaint of a window showing 240 entries.
zmb_bench(bench_palette SOURCES PaletteBench.cpp DEPS zmb_editor_app zmb_bench_sample_project)
