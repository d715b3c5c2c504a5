# The menu scenes: the save-slot list read from 99 slot files, a frame of the world map.
zmb_bench(bench_menus SOURCES MenuBench.cpp DEPS zmb_game_scenes zmb_game_objects)
target_compile_definitions(bench_menus PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
