# vantry_bridge: the standard stream bridge. Plain POSIX and glibc; RaiseConsoleWindow and
# UpdateDisplay come from whatever it is linked with.
add_library(vantry_bridge OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/stream_bridge.cpp)
target_include_directories(vantry_bridge PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_features(vantry_bridge PUBLIC cxx_std_20)
target_link_libraries(vantry_bridge PRIVATE vantry_warnings)
set_target_properties(vantry_bridge PROPERTIES AUTOMOC OFF)  # no Qt here
