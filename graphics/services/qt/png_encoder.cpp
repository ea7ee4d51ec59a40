// SPDX-License-Identifier: Zlib
// The PNG file's chunks, their checksums, and the unfiltered rows deflated by qCompress.
// May use: Qt, common/ and the service interfaces above it.
#include "graphics/services/qt/png_encoder.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace vantry::gfx {
namespace {

// The CRC-32 that PNG chunks carry (the one zlib and Ethernet use), by table.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

static_assert(std::endian::native == std::endian::little, "the rows are built in little-endian order");

std::uint32_t Crc(const char *bytes, qsizetype count, std::uint32_t crc = 0xFFFFFFFFu) {
    for (qsizetype i = 0; i < count; ++i) crc = kCrcTable[(crc ^ std::uint8_t(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

void AppendBigEndian(QByteArray &out, std::uint32_t value) {
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// A chunk: its length, its type, its data, and the CRC of type and data.
void AppendChunk(QByteArray &out, const char (&type)[5], const char *data, qsizetype size) {
    AppendBigEndian(out, std::uint32_t(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    AppendBigEndian(out, Crc(out.constData() + start, size + 4) ^ 0xFFFFFFFFu);
}

}  // namespace

QByteArray EncodePng(const QImage &picture) try {
    if (picture.isNull() || picture.depth() != 32) return {};
    const qsizetype width = picture.width(), height = picture.height();
    const qsizetype rowBytes = 1 + 3 * width;  // The filter type (none), then red, green, blue.
    if (rowBytes > (std::numeric_limits<int>::max() - 1) / height) return {};
    // One byte more than the rows: each pixel is stored as four bytes, the fourth overwritten by
    // the next pixel (or the next row's filter type), and the last row's goes into the spare.
    QByteArray rows(rowBytes * height + 1, Qt::Uninitialized);
    char *out = rows.data();
    for (qsizetype y = 0; y < height; ++y) {
        const auto *pixel = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(int(y)));
        out[0] = 0;
        char *at = out + 1;
        for (qsizetype x = 0; x < width; ++x, at += 3) {
            // 0xAARRGGBB turned into 0x00BBGGRR: in the machine's (little-endian) order, red,
            // green and blue, then the byte the next pixel overwrites.
            const std::uint32_t rgb = __builtin_bswap32(pixel[x]) >> 8;
            std::memcpy(at, &rgb, 4);
        }
        out += rowBytes;
    }
    rows.chop(1);
    // qCompress gives the length first, then the zlib stream that IDAT holds.
    const QByteArray compressed = qCompress(rows, 1);
    if (compressed.size() <= 4) return {};

    QByteArray file;
    file.reserve(compressed.size() + 64);
    file.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendBigEndian(header, std::uint32_t(width));
    AppendBigEndian(header, std::uint32_t(height));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    AppendChunk(file, "IHDR", header.constData(), header.size());
    AppendChunk(file, "IDAT", compressed.constData() + 4, compressed.size() - 4);
    AppendChunk(file, "IEND", nullptr, 0);
    return file;
} catch (const std::bad_alloc &) {
    return {};  // The rows or their deflated form did not fit in memory.
}

}  // namespace vantry::gfx
