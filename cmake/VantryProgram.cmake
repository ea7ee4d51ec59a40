# vantry_add_program(<target> <source>...)
#
# Builds a student program (sources that define `int Main()`) into an executable that Vantry
# hosts. Works from any project that has added Vantry with add_subdirectory.
function(vantry_add_program target)
    if(NOT ARGN)
        message(FATAL_ERROR "vantry_add_program(${target}): give the program's source files")
    endif()
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE vantry_main vantry vantry_warnings)
    vantry_optimise_across(${target})
endfunction()
