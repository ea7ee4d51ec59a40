# SPDX-License-Identifier: Zlib
# The raster routines on their own, with no toolkit: once with the build of the long runs the
# processor runs best, and once with VANTRY_RASTER=portable, so that the fills go through each.
vantry_add_test(raster_test ${CMAKE_CURRENT_LIST_DIR}/raster_test.cpp LIBRARIES vantry_raster DISCOVER_LATER)
vantry_discover_tests(raster_test PREFIX "raster.")
vantry_discover_tests(raster_test PREFIX "raster.portable." ENVIRONMENT "VANTRY_RASTER=portable")

# A build for wider instructions holds only its own code: a function it shared with the rest of
# the library (an inline function the compiler kept out of line) could be the copy the linker
# keeps for everyone, and stop a processor without those instructions.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    add_test(NAME structure.raster_builds
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/structure/instruction_builds_test.py
                     "$<TARGET_OBJECTS:vantry_raster>")
    set_tests_properties(structure.raster_builds PROPERTIES LABELS structure TIMEOUT 60)
endif()
