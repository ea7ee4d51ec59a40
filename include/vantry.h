// vantry.h: everything a Vantry student program can use.
//
// Write `#include <vantry.h>` at the top of your program and define `int Main()`:
// Vantry runs Main for you, with cin, cout and cerr tied to its console.
#pragma once

#include <vantry/errors.h>
#include <vantry/strings.h>
#include <vantry/console.h>
#include <vantry/graphics.h>
#include <vantry/sound.h>
