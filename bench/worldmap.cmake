# The world map editor: one repaint of its view, a snapshot and an undo.
zmb_bench(bench_world_map SOURCES WorldMapBench.cpp DEPS zmb_editor_app)
target_compile_definitions(bench_world_map PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
