# Stage editing on the largest stage: a brush stroke with its undo
# snapshot, and one undo.
zmb_bench(bench_stage_edit SOURCES StageEditBench.cpp DEPS zmb_editor_app)
