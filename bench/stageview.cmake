# The stage editor window's view: one repaint and scrolling.
zmb_bench(bench_stage_view SOURCES StageViewBench.cpp DEPS zmb_editor_app)
target_compile_definitions(bench_stage_view PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
