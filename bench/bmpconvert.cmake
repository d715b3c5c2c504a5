# The bitmap conversion tool converting one large bitmap, read to written.
zmb_bench(bench_bmp_convert SOURCES BmpConvertBench.cpp DEPS zmb_editor_app)
