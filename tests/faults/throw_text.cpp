// SPDX-License-Identifier: Zlib
// A thrown string of characters.
#include <vantry.h>

int Main() {
    throw "no such student";
}
