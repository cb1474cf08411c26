# How fast a frame reaches Qt: the core's paint of a 2000 x 2000 client and Qt's repaint of it,
# on the offscreen platform; and the empty Qt window that bench/startup.sh times the program
# against.
if(PELMORA_QT)
  add_executable(qt_empty_window ${CMAKE_CURRENT_LIST_DIR}/qt_empty_window.cpp)
  target_link_libraries(qt_empty_window PRIVATE Qt6::Widgets)
  add_executable(present_bench ${CMAKE_CURRENT_LIST_DIR}/present_bench.cpp)
  target_link_libraries(present_bench PRIVATE pelmora_testing_qt benchmark::benchmark_main)
endif()
