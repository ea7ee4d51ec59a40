# SPDX-License-Identifier: Zlib
# Named sounds: tests. Each test starts its own PulseAudio server with a null sink (pulseaudio
# and parec from PATH) in a scratch folder under /tmp.
vantry_add_test(sound_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp LABEL sound)
