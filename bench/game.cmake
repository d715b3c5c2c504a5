# The game's idle frame step and its start-up to the first presented frame.
zmb_bench(bench_game SOURCES GameBench.cpp DEPS zmb_game_core)
target_compile_definitions(bench_game PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  ZMB_GAME_BINARY="$<TARGET_FILE:game>")
add_dependencies(bench_game game)
