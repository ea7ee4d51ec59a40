// SPDX-License-Identifier: Zlib
// The termination flag's one definition.
// May use: the standard library only.
#include "common/termination.h"

namespace vantry {

std::atomic<bool> gAppTerminating{false};

}  // namespace vantry
