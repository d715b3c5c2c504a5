# The world map editor: one repaint of its view, a snapshot and an undo.
zmb_bench(bench_world_map SOURCES WorldMapBench.cpp DEPS zmb_editor_app zmb_bench_sample_project)
