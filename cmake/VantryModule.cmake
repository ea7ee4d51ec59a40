# SPDX-License-Identifier: Zlib
# vantry_add_module(<name> SOURCES <file>... [USES <module>...] [LIBRARIES <target>...] [MOC])
#
# Declares one part of the library as an object library. Its objects go into the one vantry
# library; a test may link a few parts on their own. USES names the lower parts it calls (for
# their usage requirements: parts are linked into vantry, not into each other); LIBRARIES the
# outside libraries; MOC runs Qt's meta-object compiler over its sources.
function(vantry_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MOC" "" "SOURCES;USES;LIBRARIES")
    add_library(${name} OBJECT ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_libraries(${name} PUBLIC ${arg_USES} ${arg_LIBRARIES} PRIVATE vantry_warnings)
    set_target_properties(${name} PROPERTIES AUTOMOC ${arg_MOC})
    vantry_optimise_library(${name})
    set_property(GLOBAL APPEND PROPERTY VANTRY_MODULES ${name})
endfunction()

# vantry_optimise_library(<target>)
#
# A part of the library, or the library itself: with no build type (a student's project that
# sets none), compiled optimised and with debug info.
function(vantry_optimise_library target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:>:-O2;-g>")
endfunction()
