# The flow page's command list: rebuilding the summaries of 999 commands.
zmb_bench(bench_flow_page SOURCES FlowPageBench.cpp DEPS zmb_editor_flow zmb_platform_qt)
