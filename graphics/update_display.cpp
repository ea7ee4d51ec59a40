// UpdateDisplay before the graphics window exists: there is never anything to show yet.
#include <vantry/graphics.h>

void UpdateDisplay() {}
