# Click to changed pixels on an X server (XTest and DAMAGE): a selecting click and a move in the
# real program, and the plain Qt window that repaints one square which bench/click_latency.sh
# times them against.
if(PELMORA_QT)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XCB_CLICK IMPORTED_TARGET xcb xcb-xtest xcb-damage)
  add_executable(qt_square_window ${CMAKE_CURRENT_LIST_DIR}/qt_square_window.cpp)
  target_link_libraries(qt_square_window PRIVATE Qt6::Widgets)
  if(XCB_CLICK_FOUND)
    add_executable(click_latency ${CMAKE_CURRENT_LIST_DIR}/click_latency.cpp)
    target_link_libraries(click_latency PRIVATE PkgConfig::XCB_CLICK benchmark::benchmark)
  else()
    message(STATUS "click_latency left out: no xcb-xtest and xcb-damage (scripts/deps test)")
  endif()
endif()
