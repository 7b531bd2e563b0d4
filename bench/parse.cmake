# The parsers on the texts the fields really hold, and on a pasted megabyte.
tavrelo_add_benchmark(bench_parse SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_parse.cpp LIBS tavrelo::calc)
