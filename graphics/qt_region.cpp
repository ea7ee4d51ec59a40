// Region outlines and their pattern fills.
#include "graphics/qt_surface.h"

namespace gfx {

void QtSurface::openRegion() {}
bool QtSurface::closeRegionAndFill(const std::uint8_t *) { return false; }
void QtSurface::recordLine(QPoint, QPoint) {}
void QtSurface::recordOval(Rect) {}

}  // namespace gfx
