tavrelo_add_benchmark(bench_calculator SOURCES bench_calculator.cpp LIBS tavrelo::calc)
