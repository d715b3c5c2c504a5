# The tests of what project files may make the programs do, built once more
# here over this build's address- and undefined-behaviour-sanitized
# libraries (tests/fuzz runs them): every member that indexes a table set
# out of range and played, the path rule and the files it guards, the game
# program check of test play, the game wait's time, and the frame drawn
# while player 1's death sets the stage up again. The editor's own
# libraries need Qt and are not in this build: the game program check is
# editor/app/GameFinder.cpp, which needs none, compiled in alone.
find_package(GTest REQUIRED)
add_executable(zmb_sanitized_tests
  ${PROJECT_SOURCE_DIR}/tests/game/scenes/HostileValuesTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/system/HostPathTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/game/core/GraphicsTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/game/core/BlitTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/game/core/SoundTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/game/scenes/MenuScenesTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/game/scenes/PlayDrawTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/common/BgmPlayerTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/common/SoundPreviewTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/game/objects/PauseCommandsTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/editor/app/GameFinderTest.cpp
  ${PROJECT_SOURCE_DIR}/editor/app/GameFinder.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/KeepModulesLoaded.cpp)
target_include_directories(zmb_sanitized_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(zmb_sanitized_tests PRIVATE zmb_game_scenes zmb_game_objects zmb_data_globals zmb_test_support
  GTest::gtest GTest::gtest_main)
