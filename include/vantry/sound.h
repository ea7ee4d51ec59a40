// vantry/sound.h: sounds from the "Sounds" folder beside your program.
#pragma once

#include <string>
