# SPDX-License-Identifier: Zlib
# vantry_add_test(<name> <source>... [LIBRARIES <target>...] [OWN_MAIN] [LABEL <label>]
#                 [TIMEOUT <seconds>] [ENVIRONMENT <VAR=value>]
#                 [ENVIRONMENT_MODIFICATION <VAR=op:value>] [DISCOVER_LATER])
#
# One GoogleTest program and its tests. It links the whole library unless LIBRARIES names the
# parts it exercises; OWN_MAIN when the program brings its own main (to make an application
# first, say). Its tests are discovered when they run, under LABEL (default: unit); with
# DISCOVER_LATER the caller discovers them itself with vantry_discover_tests, once per setting.
function(vantry_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN;DISCOVER_LATER" "LABEL;TIMEOUT;ENVIRONMENT;ENVIRONMENT_MODIFICATION"
                          "LIBRARIES")
    if(NOT arg_LIBRARIES)
        set(arg_LIBRARIES vantry)
    endif()
    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(arg_OWN_MAIN)
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} vantry_warnings GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} vantry_warnings GTest::gtest_main)
    endif()
    if(NOT arg_DISCOVER_LATER)
        vantry_discover_tests(${name} LABEL "${arg_LABEL}" TIMEOUT "${arg_TIMEOUT}"
                              ENVIRONMENT "${arg_ENVIRONMENT}" ENVIRONMENT_MODIFICATION "${arg_ENVIRONMENT_MODIFICATION}")
    endif()
endfunction()

# vantry_discover_tests(<name> [PREFIX <prefix>] [LABEL <label>] [TIMEOUT <seconds>]
#                       [ENVIRONMENT <VAR=value>] [ENVIRONMENT_MODIFICATION <VAR=op:value>])
#
# One variable each: the discovered tests' properties do not survive a list.
function(vantry_discover_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;LABEL;TIMEOUT;ENVIRONMENT;ENVIRONMENT_MODIFICATION" "")
    if(NOT arg_LABEL)
        set(arg_LABEL unit)
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    set(properties LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT})
    if(arg_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_ENVIRONMENT_MODIFICATION)
        list(APPEND properties ENVIRONMENT_MODIFICATION "${arg_ENVIRONMENT_MODIFICATION}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES TEST_PREFIX "${arg_PREFIX}"
                         PROPERTIES ${properties})
endfunction()

# vantry_add_cases(<script> [GROUP <group>] [PREFIX <prefix>] [SUFFIX <suffix>]
#                  [ARGS <arg>...] [PROPERTIES <property> <value>...])
#
# One test for each case of a test script that belongs to GROUP (without GROUP, each case that
# has none), as the script's --list gives them (tests/support/list_cases.sh): named
# <prefix><case><suffix>, running `<script> <case> <arg>...`, where {case} in an argument is the
# case's name. Configuring again when the script changes picks up a case added to it.
function(vantry_add_cases script)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "GROUP;PREFIX;SUFFIX" "ARGS;PROPERTIES")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    execute_process(COMMAND ${script} --list OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${script} --list failed (${status}): ${errors}")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    set(added 0)
    foreach(line IN LISTS lines)
        if(line STREQUAL "")
            continue()
        endif()
        string(REPLACE " " ";" fields "${line}")
        list(GET fields 0 case)
        list(LENGTH fields count)
        set(group "")
        if(count GREATER 1)
            list(GET fields 1 group)
        endif()
        if(NOT group STREQUAL "${arg_GROUP}")
            continue()
        endif()
        set(name ${arg_PREFIX}${case}${arg_SUFFIX})
        string(REPLACE "{case}" "${case}" args "${arg_ARGS}")
        add_test(NAME ${name} COMMAND ${script} ${case} ${args})
        if(arg_PROPERTIES)
            set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
        endif()
        math(EXPR added "${added} + 1")
    endforeach()
    if(added EQUAL 0)
        message(FATAL_ERROR "${script} has no case in the group '${arg_GROUP}'")
    endif()
endfunction()
