# SPDX-License-Identifier: Zlib
# Named sounds: benchmarks. sound_latency measures the time from PlayNamedSound to the first
# sample at a private null sink; run it by hand.
add_executable(sound_latency ${CMAKE_CURRENT_LIST_DIR}/sound_latency.cpp)
target_include_directories(sound_latency PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sound_latency PRIVATE vantry vantry_warnings)
