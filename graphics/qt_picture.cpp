// Pictures on the surface.
#include "graphics/qt_surface.h"

namespace gfx {

void QtSurface::drawPicture(const Picture &, Rect) {}

}  // namespace gfx
