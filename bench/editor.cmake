# The editor's start on the sample project, up to its idle loop.
if(TARGET editor)
  zmb_bench(bench_editor_start SOURCES EditorStartBench.cpp DEPS zmb_common)
  target_compile_definitions(bench_editor_start PRIVATE ZMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZMB_EDITOR_BINARY="$<TARGET_FILE:editor>")
  add_dependencies(bench_editor_start editor)
endif()
