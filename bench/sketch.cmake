# One redraw of the sketch on the laid-out 640 x 320 bitmap. The bitmap needs Qt.
if(TAVRELO_BUILD_UI)
  tavrelo_add_benchmark(bench_sketch SOURCES bench_sketch.cpp LIBS tavrelo::sketch_qimage)
endif()
