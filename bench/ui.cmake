# The window's benchmarks: they need Qt and the window's library.
if(TAVRELO_BUILD_UI AND TARGET tavrelo_ui)
  # The yardstick that bench/startup.py starts side by side with tavrelo. It takes only the
  # layout table and its scaling from the window's (static) library.
  add_executable(tavrelo_minimal_window minimal_window.cpp)
  target_link_libraries(tavrelo_minimal_window PRIVATE tavrelo_ui Qt6::Widgets tavrelo_warnings)

  # Key release to repainted fields and sketch, on the real window under the offscreen platform.
  # It has its own main(): the toolkit must exist before the first benchmark runs.
  add_executable(bench_ui bench_ui.cpp)
  target_link_libraries(bench_ui PRIVATE tavrelo_ui Qt6::Test benchmark::benchmark tavrelo_warnings)
endif()
