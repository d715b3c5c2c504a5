# Shots: a volley of the shot command, one sub-step of the shots, the shot passes of the contacts.
zmb_bench(bench_shots SOURCES ShotsBench.cpp DEPS zmb_game_scenes zmb_game_objects)
target_compile_definitions(bench_shots PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
