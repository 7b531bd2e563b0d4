tavrelo_add_benchmark(bench_format SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_format.cpp LIBS tavrelo::calc)
