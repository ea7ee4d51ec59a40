# Named sounds over GStreamer, and the file look-up they share with named pictures. Included
# from the top-level CMakeLists.txt; its objects go into vantry.
pkg_check_modules(GST REQUIRED IMPORTED_TARGET gstreamer-1.0)
add_library(vantry_sound OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/file_lookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gst_playback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
)
target_include_directories(vantry_sound PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_features(vantry_sound PUBLIC cxx_std_20)
target_link_libraries(vantry_sound PUBLIC PkgConfig::GST PRIVATE vantry_warnings)
vantry_optimise_across(vantry_sound)
