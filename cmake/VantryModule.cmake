# SPDX-License-Identifier: Zlib
# vantry_add_module(<name> SOURCES <file>... [USES <module>...] [LIBRARIES <target>...] [MOC] [INLINE])
#
# Declares one part of the library as an object library. Its objects go into the one vantry
# library; a test may link a few parts on their own. USES names the lower parts it calls (for
# their usage requirements: parts are linked into vantry, not into each other); LIBRARIES the
# outside libraries; MOC runs Qt's meta-object compiler over its sources; INLINE marks a part
# whose calls are small enough to pay for being optimised with the student's program
# (vantry_optimise_library).
function(vantry_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MOC;INLINE" "" "SOURCES;USES;LIBRARIES")
    add_library(${name} OBJECT ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_libraries(${name} PUBLIC ${arg_USES} ${arg_LIBRARIES} PRIVATE vantry_warnings)
    set_target_properties(${name} PROPERTIES AUTOMOC ${arg_MOC})
    if(arg_INLINE)
        vantry_optimise_library(${name} INLINE)
    else()
        vantry_optimise_library(${name})
    endif()
    set_property(GLOBAL APPEND PROPERTY VANTRY_MODULES ${name})
endfunction()

# vantry_optimise_library(<target> [INLINE])
#
# A part of the library, or the library itself: with no build type (a student's project that
# sets none), compiled optimised and with debug info. An INLINE part is also optimised together
# with each program, through objects that hold both machine code and the compiler's intermediate
# form ("fat"), so that a program built without link-time optimisation links them as they are.
function(vantry_optimise_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "INLINE" "" "")
    target_compile_options(${target} PRIVATE "$<$<CONFIG:>:-O2;-g>")
    get_property(optimise GLOBAL PROPERTY VANTRY_OPTIMISE)
    if(optimise STREQUAL program AND arg_INLINE AND CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-flto=auto;-ffat-lto-objects>")
    endif()
endfunction()
