# The stage editor window's view: one repaint and scrolling.
zmb_bench(bench_stage_view SOURCES StageViewBench.cpp DEPS zmb_editor_app zmb_bench_sample_project)
