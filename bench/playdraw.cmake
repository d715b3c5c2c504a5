# The play scene's drawing: a full frame, and each screen effect; whole frames
# of play with 3,000 shots, update, drawing and present.
zmb_bench(bench_play_draw SOURCES PlayDrawBench.cpp DEPS zmb_game_scenes zmb_game_objects)
target_compile_definitions(bench_play_draw PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
