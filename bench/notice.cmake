# The editor's end of the test-play notice channel under hostile senders.
zmb_bench(bench_notice SOURCES NoticeBench.cpp DEPS zmb_platform_system)
