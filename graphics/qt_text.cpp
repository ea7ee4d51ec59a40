// Fonts and text on the surface.
#include "graphics/qt_surface.h"

namespace gfx {

int QtSurface::fontNumber(const std::string &) { return 0; }
void QtSurface::setTextFont(int) {}
void QtSurface::setTextSize(int) {}
void QtSurface::setTextFace(int) {}
FontMetrics QtSurface::fontMetrics() { return {}; }
int QtSurface::textWidth(const std::string &) { return 0; }
void QtSurface::drawText(const std::string &) {}

}  // namespace gfx
