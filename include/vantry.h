// SPDX-License-Identifier: Zlib
// vantry.h: everything a Vantry student program can use.
//
// Write `#include <vantry.h>` at the top of your program and define `int Main()`:
// Vantry runs Main for you, with cin, cout and cerr tied to its console.
#pragma once

#include <vantry/errors.h>
#include <vantry/strings.h>
#include <vantry/random.h>
#include <vantry/console.h>
#include <vantry/graphics.h>
#include <vantry/sound.h>

// A program whose main comes from Vantry (built with vantry_add_program, `vantry run` or
// pkg-config, which define VANTRY_RUNS_MAIN) cannot have a main of its own: writing one after
// this header stops the build with this one error, instead of the linker's two about main and Main.
#if defined(VANTRY_RUNS_MAIN) && !defined(main)
#define main(...)                                                                                 \
    _Pragma("GCC error \"rename main to Main: a Vantry program defines int Main() (capital M, no parameters), which Vantry's own main calls\"") \
    vantry_misnamed_main(__VA_ARGS__)
#endif

// In such a program a function that returns a value but can run off its end stops the build:
// C++ lets main do that, and a Main written like a main would run on past its end into whatever
// code follows it. vantry_add_program and vantry run say it of Main plainly (vantry-compile);
// elsewhere the compiler says it in its own words.
#if defined(VANTRY_RUNS_MAIN)
#pragma GCC diagnostic error "-Wreturn-type"
#endif
