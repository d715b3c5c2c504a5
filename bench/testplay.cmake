# The game-program search of a test play over a folder of large programs.
zmb_bench(bench_game_finder SOURCES GameFinderBench.cpp DEPS zmb_editor_app)
