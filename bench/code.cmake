# The expression language of the code command: a short line, and a long
# one of nested groups.
zmb_bench(bench_code SOURCES CodeBench.cpp DEPS zmb_game_objects zmb_game_scenes)
