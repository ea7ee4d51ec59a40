# SPDX-License-Identifier: Zlib
# The stream bridge's tests: each scenario rewires its own child process, and the test passes
# its own hook to record what runs before each read.
vantry_add_test(stream_bridge_test ${CMAKE_CURRENT_LIST_DIR}/stream_bridge_test.cpp LIBRARIES vantry_bridge vantry_common LABEL console)
