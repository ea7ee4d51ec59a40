// SPDX-License-Identifier: Zlib
// Pictures over Qt's image readers: PNG, JPEG, GIF, BMP and the other built-in formats, and SVG
// through its plugin. A picture is a decoded QImage at its natural size.
// May use: Qt, common/, the framework (console/framework/) and the service interfaces above it.
#include <QImage>
#include <QImageReader>
#include <QString>

#include "common/toolkit_log.h"
#include "graphics/services/picture_services.h"
#include "graphics/services/qt/qt_surface.h"

namespace vantry::gfx {
namespace {

class QtPicture final : public Picture {
public:
    explicit QtPicture(QImage image) : image_(std::move(image)) {}
    PixelRect bounds() const override {
        return {0, 0, std::int16_t(image_.height()), std::int16_t(image_.width())};
    }
    bool hasData() const override { return !image_.isNull() && image_.width() > 0 && image_.height() > 0; }
    const QImage &image() const { return image_; }

private:
    QImage image_;
};

// Status codes: 1 when no reader knows the format, otherwise 2 + the reader's error.
class QtImporter final : public GraphicsImporter {
public:
    explicit QtImporter(const QString &path) : reader_(path) {}
    bool recognised() {
        return WithStderrToToolkit([&] { return reader_.canRead(); });
    }
    int getAsPicture(std::unique_ptr<Picture> &picture) override {
        QImage image;
        // A damaged PNG makes libpng print its own line on stderr before Qt sees the error.
        if (!WithStderrToToolkit([&] { return reader_.read(&image); })) return 2 + int(reader_.error());
        picture = std::make_unique<QtPicture>(std::move(image));
        return 0;
    }

private:
    QImageReader reader_;
};

}  // namespace

int GetGraphicsImporterForFile(const std::string &path, std::unique_ptr<GraphicsImporter> &importer) {
    // The reader tries the format the name's extension suggests, then looks at the content.
    auto candidate = std::make_unique<QtImporter>(QString::fromStdString(path));
    if (!candidate->recognised()) return 1;
    importer = std::move(candidate);
    return 0;
}

void QtSurface::drawPicture(const Picture &picture, PixelRect into) {
    const QImage &image = static_cast<const QtPicture &>(picture).image();
    // At its own size, with its top-left corner at the rectangle's: the rectangle is the
    // picture's frame moved into place.
    painter_.drawImage(QPoint(into.left, into.top), image);
}

}  // namespace vantry::gfx
