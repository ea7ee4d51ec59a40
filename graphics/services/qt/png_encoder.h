// SPDX-License-Identifier: Zlib
// PNG files as fast as they can be made: the grader's snapshots and frames, written many times a
// second. Rows unfiltered and deflated at zlib's fastest level (through Qt's own zlib), which
// keeps every pixel and costs a small part of what the general PNG writer's adaptive filters
// and default level do; the files are larger, and decode to the same picture.
// May use: Qt, common/ and the service interfaces above it.
#pragma once

#include <QByteArray>
#include <QImage>

namespace vantry::gfx {

// The picture (opaque, 32-bit RGB) as a whole PNG file, 8-bit RGB; an empty array for a null
// picture or one too large to encode in the memory there is.
QByteArray EncodePng(const QImage &picture);

}  // namespace vantry::gfx
