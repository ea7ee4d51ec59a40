// The termination flag's one definition.
#include "common/termination.h"

namespace vantry {

std::atomic<bool> gAppTerminating{false};

}  // namespace vantry
