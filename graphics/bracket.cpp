// Preparing the buffer for a drawing operation, and the flush timer's copy of the whole buffer
// to the window under the same lock. The terminal host's PNG snapshot is the same copy, to a file.
#include "graphics/bracket.h"

#include <cstdlib>

namespace gfx {

void DrawingBracket::prepare() {
    Surface *buffer = surface();
    if (!buffer) return;
    buffer->setForeColor(Intensity16(penColor.red), Intensity16(penColor.green), Intensity16(penColor.blue));
    buffer->setPenMode(eraseMode ? kPenClear : kPenPaint);
    buffer->setTextMode(eraseMode ? kTextClear : kTextPaint);
}

void CopyBitsOnscreen() {
    std::lock_guard hold(*osLock);
    if (GraphicsWindow *window = gWindow.load(); window && osWindow) window->copyFrom(*osWindow);
    needsFlush = false;
}

void WriteSnapshot() {
    if (!initialized || !osLock) return;
    std::lock_guard hold(*osLock);
    const char *path = std::getenv("VANTRY_SNAPSHOT");
    if (path && *path && osWindow) osWindow->writePng(path);
    needsFlush = false;
}

}  // namespace gfx
