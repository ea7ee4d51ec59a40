// mainWrapper: runs the student's Main and reports a library error as one line on std::cerr.
// May use: the standard library only.
#include "errors/main_wrapper.h"

#include <iostream>
#include <vantry/errors.h>

namespace vantry {

int mainWrapper() {
    try {
        return Main();
    } catch (ErrorException &ex) {
        std::cerr << "Error: " << ex.getMessage() << std::endl;
        return 1;
    }
}

}  // namespace vantry
