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
