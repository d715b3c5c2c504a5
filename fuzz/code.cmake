# The code command's line through the editor's checker (no Qt in it) and the
# game's evaluator.
zmb_fuzzer(fuzz_code SOURCES CodeFuzz.cpp ${PROJECT_SOURCE_DIR}/editor/flow/CodeCheck.cpp
  DEPS zmb_game_objects zmb_game_scenes)
