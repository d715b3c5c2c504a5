# Game objects: a frame of block collision for a crowd, the nearest-character search.
zmb_bench(bench_objects SOURCES ObjectsBench.cpp DEPS zmb_game_objects zmb_game_scenes)
