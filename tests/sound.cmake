# Named sounds: tests. Each test starts its own PulseAudio server with a null sink (pulseaudio
# and parec from PATH) in a scratch folder under /tmp.
add_executable(sound_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
target_include_directories(sound_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sound_test PRIVATE vantry vantry_warnings GTest::gtest_main)
gtest_discover_tests(sound_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS sound TIMEOUT 60)
