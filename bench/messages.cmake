# Message windows over the play: twenty open windows per frame.
zmb_bench(bench_messages SOURCES MessageBench.cpp DEPS zmb_game_scenes zmb_game_objects)
