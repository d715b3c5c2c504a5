# The play scene: a frame of play of the sample's first stage and of a crowded stage, the next stage
# of a series, the set-up of a large stage.
zmb_bench(bench_play SOURCES PlayBench.cpp DEPS zmb_game_scenes zmb_game_objects)
target_compile_definitions(bench_play PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
