# The window's benchmarks. Needs Qt, so only with the window built.
if(TAVRELO_BUILD_UI)
  # The yardstick that bench/startup.py starts side by side with tavrelo.
  add_executable(tavrelo_minimal_window minimal_window.cpp)
  target_link_libraries(tavrelo_minimal_window PRIVATE Qt6::Widgets tavrelo_warnings)

  # Key release to repainted fields and sketch, on the real window under the offscreen platform.
  if(TARGET tavrelo_ui AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp)
    tavrelo_add_benchmark(bench_ui SOURCES bench_ui.cpp LIBS tavrelo_ui)
  endif()
endif()
