# Tray ticker wake-ups per simulated hour (counters, not times).
if(TARGET orvela_tray_state)
  add_executable(tray_ticker_bench ${CMAKE_CURRENT_LIST_DIR}/tray_ticker_bench.cpp)
  target_link_libraries(tray_ticker_bench PRIVATE orvela_tray_state benchmark::benchmark)
endif()
