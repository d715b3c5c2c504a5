# Stages whose content asks the play for more than a frame can hold: shot volleys, zero waits, a
# failing code line, a summon flood.
zmb_bench(bench_stall SOURCES StallBench.cpp DEPS zmb_game_scenes zmb_game_objects)
