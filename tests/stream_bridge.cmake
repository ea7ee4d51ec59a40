# The stream bridge's tests: each scenario rewires its own child process, and the test defines
# RaiseConsoleWindow and UpdateDisplay itself to record the calls.
add_executable(stream_bridge_test ${CMAKE_CURRENT_LIST_DIR}/stream_bridge_test.cpp)
target_link_libraries(stream_bridge_test PRIVATE vantry_bridge vantry_warnings GTest::gtest_main)
gtest_discover_tests(stream_bridge_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS console)
