// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"

#include "file_descriptor.h"
#include "regular_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace strativa {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int plainPixelOffset = fileHeaderSize + infoHeaderSize;
// What the picture's resolution is written as when it has none: 72 dots an
// inch.
constexpr int dotsPerMeterFallback = 2834;
// Rows are read a few dozen at a time through one small buffer: fresh memory
// for a whole picture costs more than the pixels here.
constexpr std::ptrdiff_t chunkBytes = 64 * 1024;

std::ptrdiff_t rowBytes(int width, int bitsPerPixel) {
    return ((std::ptrdiff_t(width) * bitsPerPixel + 31) / 32) * 4;
}
int rowsPerChunk(std::ptrdiff_t stride) {
    return int(std::max<std::ptrdiff_t>(1, chunkBytes / stride));
}

void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}
// One word stored or loaded at a time where the machine is little-endian
// like the file: four byte stores into the file's bytes, which may alias the
// pixels, kept the compiler from merging them and took most of the encoding.
void put32(std::uint8_t* at, std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, sizeof value);
    } else {
        at[0] = std::uint8_t(value);
        at[1] = std::uint8_t(value >> 8);
        at[2] = std::uint8_t(value >> 16);
        at[3] = std::uint8_t(value >> 24);
    }
}
std::uint16_t get16(const std::uint8_t* at) {
    return std::uint16_t(at[0] | (at[1] << 8));
}
std::uint32_t get32(const std::uint8_t* at) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    } else {
        return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
               (std::uint32_t(at[3]) << 24);
    }
}

void putHeader(std::uint8_t* out, const Picture& picture, std::ptrdiff_t pixelBytes) {
    std::fill(out, out + plainPixelOffset, std::uint8_t(0));
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, std::uint32_t(plainPixelOffset + pixelBytes));
    put32(out + 10, plainPixelOffset);
    put32(out + 14, infoHeaderSize);
    put32(out + 18, std::uint32_t(picture.width()));
    put32(out + 22, std::uint32_t(picture.height()));
    put16(out + 26, 1);  // planes
    put16(out + 28, 24); // bits per pixel; compression 0
    put32(out + 34, std::uint32_t(pixelBytes));
    const int x = picture.dotsPerMeterX(), y = picture.dotsPerMeterY();
    put32(out + 38, std::uint32_t(x ? x : dotsPerMeterFallback));
    put32(out + 42, std::uint32_t(y ? y : dotsPerMeterFallback));
}

// Four pixels into three little-endian words at a time (blue, green, red,
// the alpha left out), the pixels left over three bytes each; the padding
// is 0.
void encodeRow(const Rgb* p, int width, std::ptrdiff_t stride, std::uint8_t* b) {
    std::uint8_t* const end = b + stride;
    int x = 0;
    for (; x + 4 <= width; x += 4, b += 12) {
        const Rgb p0 = p[x], p1 = p[x + 1], p2 = p[x + 2], p3 = p[x + 3];
        put32(b, (p0 & 0xffffffu) | (p1 << 24));
        put32(b + 4, ((p1 >> 8) & 0xffffu) | (p2 << 16));
        put32(b + 8, ((p2 >> 16) & 0xffu) | (p3 << 8));
    }
    for (; x < width; ++x) {
        *b++ = std::uint8_t(blueOf(p[x]));
        *b++ = std::uint8_t(greenOf(p[x]));
        *b++ = std::uint8_t(redOf(p[x]));
    }
    std::fill(b, end, std::uint8_t(0));
}

// A 24-bit bottom-up bitmap, byte for byte as the bitmaps have always been
// written. The picture is read from its top row down, in the order of its
// memory: it was drawn on another core, and read backwards its rows reach
// this one more than twice as slowly.
void encode(const Picture& picture, Bytes& bytes) {
    const int width = picture.width(), height = picture.height();
    const std::ptrdiff_t stride = rowBytes(width, 24);
    bytes.resize(std::size_t(plainPixelOffset + stride * height));
    putHeader(bytes.data(), picture, stride * height);
    std::uint8_t* const bottomRow = bytes.data() + plainPixelOffset;
    for (int y = 0; y < height; ++y)
        encodeRow(picture.constScanLine(y), width, stride,
                  bottomRow + std::ptrdiff_t(height - 1 - y) * stride);
}

} // namespace

std::string bitmapPartSuffix() {
    return ".part";
}

// The picture goes to a file of its own beside the old one and takes its
// place only when complete. Nothing waits for the disk: a snapshot lives no
// longer than its lesson and is read back from memory the operating system
// already holds, while a sync costs many ticks.
bool writeBitmap(const std::string& path, const Picture& picture) {
    Bytes bytes;
    return writeBitmap(path, picture, bytes);
}

bool writeBitmap(const std::string& path, const Picture& picture, Bytes& bytes) {
    if (picture.isNull())
        return false;
    encode(picture, bytes);
    Replacement how;
    how.suffix = bitmapPartSuffix();
    int error = 0;
    return writeThenRename(path, bytes.data(), bytes.size(), how, error);
}

namespace {

struct Header {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
};

Header headerOf(const std::uint8_t* p) {
    Header h;
    h.pixelOffset = get32(p + 10);
    h.headerSize = get32(p + 14);
    h.width = std::int32_t(get32(p + 18));
    h.height = std::int32_t(get32(p + 22));
    h.planes = get16(p + 26);
    h.bitsPerPixel = get16(p + 28);
    h.compression = get32(p + 30);
    h.coloursUsed = get32(p + 46);
    return h;
}

// The most a picture of `expected` size takes in any form read here: 32 bits
// a pixel behind the largest header and palette. Anything longer is refused
// before a byte of it is read.
std::int64_t largestFile(PictureSize expected) {
    constexpr std::int64_t largestHeaders = fileHeaderSize + 124 + 256 * 4;
    return largestHeaders + 4 * std::int64_t(expected.width) * expected.height;
}

// Whether the header is one of an uncompressed Windows bitmap of `expected`
// size whose pixels lie within the `fileSize` bytes of the file. Every field
// is checked against its range before any arithmetic, in 64 bits.
bool fits(const Header& h, PictureSize expected, std::int64_t fileSize) {
    const bool knownDepth = h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
                            h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
    if (h.headerSize < infoHeaderSize || h.headerSize > 124 || h.planes != 1 || !knownDepth)
        return false;
    if (h.compression != 0 && h.compression != 3) // plain or bit fields only
        return false;
    if (h.bitsPerPixel <= 8 && h.coloursUsed > (1u << h.bitsPerPixel))
        return false;
    if (h.width != expected.width || (h.height != expected.height && -h.height != expected.height))
        return false;
    if (h.pixelOffset < fileHeaderSize + h.headerSize || h.pixelOffset > fileSize)
        return false;
    const std::int64_t stride = ((h.width * h.bitsPerPixel + 31) / 32) * 4;
    return std::int64_t(h.pixelOffset) + stride * expected.height <= fileSize;
}

// The layout every snapshot and the delivered section have: 24 bits a pixel,
// no palette, rows bottom-up (or top-down).
bool isPlain24(const Header& h) {
    return h.headerSize == infoHeaderSize && h.pixelOffset == plainPixelOffset && h.planes == 1 &&
           h.bitsPerPixel == 24 && h.compression == 0;
}

// Four pixels from three little-endian words at a time, then one word a
// pixel with its fourth byte replaced by an opaque alpha; the last pixel
// reads its three bytes alone, never past the row.
void decodeRow(const std::uint8_t* b, int width, Rgb* p) {
    constexpr Rgb opaque = 0xff000000u;
    int x = 0;
    for (; x + 4 < width; x += 4, b += 12) {
        const std::uint32_t w0 = get32(b);
        const std::uint32_t w1 = get32(b + 4);
        const std::uint32_t w2 = get32(b + 8);
        p[x] = w0 | opaque;
        p[x + 1] = (w0 >> 24) | (w1 << 8) | opaque;
        p[x + 2] = (w1 >> 16) | (w2 << 16) | opaque;
        p[x + 3] = (w2 >> 8) | opaque;
    }
    for (; x + 1 < width; ++x, b += 3)
        p[x] = get32(b) | opaque;
    p[width - 1] = opaque | (Rgb(b[2]) << 16) | (Rgb(b[1]) << 8) | b[0];
}

// Reads the rows that follow the header into `picture`.
bool readPlain24(int fd, const Header& h, Picture& picture) {
    const int rows = picture.height(), width = picture.width();
    const std::ptrdiff_t stride = rowBytes(width, 24);
    const int perChunk = rowsPerChunk(stride);
    std::vector<std::uint8_t> chunk(std::size_t(stride * perChunk));
    Rgb* const pixels = picture.bits();
    for (int first = 0; first < rows; first += perChunk) {
        const int count = std::min(perChunk, rows - first);
        if (!readFully(fd, chunk.data(), std::size_t(stride * count)))
            return false;
        for (int i = 0; i < count; ++i) {
            const int fileRow = first + i;
            const int y = h.height > 0 ? rows - 1 - fileRow : fileRow;
            decodeRow(chunk.data() + i * stride, width, pixels + std::ptrdiff_t(y) * width);
        }
    }
    return true;
}

// The shift of a mask's lowest bit and what its bits are multiplied by to
// make eight bits, as bit-field bitmaps have always been read here; a mask
// of more than eight bits gives 0.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t scale = 0;

    bool setMask(std::uint32_t m) {
        mask = m;
        shift = 0;
        while (m && !(m & 1u)) {
            ++shift;
            m >>= 1;
        }
        if (m == 0xffffffffu)
            return false;
        scale = 256 / (m + 1);
        return true;
    }
    std::uint32_t operator()(std::uint32_t c) const {
        return (((c & mask) >> shift) * scale) & 0xffu;
    }
};

// Every other layout, from the whole file in `file`: palettes of 1, 4 and 8
// bits (an index past the palette is black; the second colour of a
// one-colour 1-bit palette is white), 16 bits as 5-5-5 unless bit fields say
// otherwise, 24 and 32 bits, with headers of 40, 64, 108 and 124 bytes. The
// pixels start after the palette when the offset points inside it.
bool decodeOther(const Bytes& file, const Header& h, Picture& picture) {
    const std::size_t size = file.size();
    const int bits = h.bitsPerPixel;
    const bool fields = h.compression == 3;
    if (h.headerSize != 40 && h.headerSize != 64 && h.headerSize != 108 && h.headerSize != 124)
        return false;
    if (fields && bits != 16 && bits != 32)
        return false;
    std::size_t at = fileHeaderSize + (h.headerSize >= 108 ? infoHeaderSize : h.headerSize);
    Channel red, green, blue;
    // The masks come after a 40-byte header and inside a longer one; only
    // bit fields use them.
    if (h.headerSize >= 108 || fields) {
        if (at + 12 > size)
            return false;
        const bool masks = red.setMask(get32(&file[at])) && green.setMask(get32(&file[at + 4])) &&
                           blue.setMask(get32(&file[at + 8]));
        if (fields && !masks)
            return false;
        at += 12;
        if (h.headerSize >= 108) {
            // alpha mask, colour space, end points, gamma; then intent and
            // profile of the longest header
            at += 4 + 4 + 36 + 12 + (h.headerSize == 124 ? 16 : 0);
            if (at > size)
                return false;
            Channel alpha;
            if (!alpha.setMask(get32(&file[fileHeaderSize + 52])) && fields)
                return false;
        }
    }
    std::array<Rgb, 256> palette;
    palette.fill(0xff000000u);
    int colours = 0;
    if (bits <= 8) {
        colours = h.coloursUsed ? int(h.coloursUsed) : 1 << bits;
        if (colours > 256)
            return false;
        for (int i = 0; i < colours; ++i, at += 4) {
            if (at + 4 > size)
                return false;
            palette[std::size_t(i)] =
                0xff000000u | (Rgb(file[at + 2]) << 16) | (Rgb(file[at + 1]) << 8) | file[at];
            if (at + 4 == size)
                return false; // a file that ends with its palette
        }
        if (bits == 1 && colours < 2)
            palette[1] = 0xffffffffu;
    } else if (!fields) {
        if (bits == 16) {
            red = {0x7c00u, 7, 1};
            green = {0x03e0u, 2, 1};
            blue = {0x001fu, 0, 8};
        } else {
            red = {0x00ff0000u, 16, 1};
            green = {0x0000ff00u, 8, 1};
            blue = {0x000000ffu, 0, 1};
        }
    }
    picture.setDotsPerMeterX(std::int32_t(get32(&file[38])));
    picture.setDotsPerMeterY(std::int32_t(get32(&file[42])));
    at = std::max<std::size_t>(at, h.pixelOffset);
    const int width = picture.width(), rows = picture.height();
    const auto stride = std::size_t(rowBytes(width, bits));
    if (at + stride * std::size_t(rows) > size)
        return false;
    Rgb* const pixels = picture.bits();
    for (int fileRow = 0; fileRow < rows; ++fileRow) {
        const std::uint8_t* b = &file[at + stride * std::size_t(fileRow)];
        Rgb* p = pixels + std::ptrdiff_t(h.height > 0 ? rows - 1 - fileRow : fileRow) * width;
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                p[x] = palette[(b[x / 8] >> (7 - x % 8)) & 1u];
            } else if (bits == 4) {
                p[x] = palette[(b[x / 2] >> (x % 2 ? 0 : 4)) & 0xfu];
            } else if (bits == 8) {
                p[x] = palette[b[x]];
            } else {
                const std::uint8_t* q = b + std::ptrdiff_t(x) * (bits / 8);
                std::uint32_t c = q[0] | (std::uint32_t(q[1]) << 8);
                if (bits > 16)
                    c |= std::uint32_t(q[2]) << 16;
                if (bits > 24)
                    c |= std::uint32_t(q[3]) << 24;
                p[x] = 0xff000000u | (red(c) << 16) | (green(c) << 8) | blue(c);
            }
        }
    }
    return true;
}

bool fitsForReading(const Picture& picture, PictureSize expected) {
    return picture.size() == expected && picture.isDetached();
}

} // namespace

bool readBitmap(const std::string& path, PictureSize expected, Picture& picture, Links links) {
    FileDescriptor file;
    const OpenedFile opened = openRegularFile(path, links, largestFile(expected), file);
    const std::int64_t size = opened.size;
    if (opened.problem != OpenProblem::None || size < plainPixelOffset)
        return false;
    std::array<std::uint8_t, plainPixelOffset> start;
    if (!readFully(file.get(), start.data(), start.size()) || start[0] != 'B' || start[1] != 'M')
        return false;
    const Header header = headerOf(start.data());
    if (!fits(header, expected, size))
        return false;
    if (!fitsForReading(picture, expected))
        picture = Picture(expected.width, expected.height);
    if (picture.isNull())
        return false;
    if (isPlain24(header))
        return readPlain24(file.get(), header, picture);
    Bytes whole(static_cast<std::size_t>(size));
    std::copy(start.begin(), start.end(), whole.begin());
    return readFully(file.get(), whole.data() + start.size(), whole.size() - start.size()) &&
           decodeOther(whole, header, picture);
}

std::optional<Picture> readBitmap(const std::string& path, PictureSize expected, Links links) {
    Picture picture;
    if (!readBitmap(path, expected, picture, links))
        return std::nullopt;
    return picture;
}

bool fileHolds(const std::string& path, const Bytes& bytes, Bytes& back) {
    FileDescriptor file;
    const OpenedFile opened =
        openRegularFile(path, Links::Refuse, std::int64_t(bytes.size()), file);
    if (opened.problem != OpenProblem::None || std::uint64_t(opened.size) != bytes.size())
        return false;
    // A piece at a time, each compared while it is still in the cache.
    back.resize(std::min<std::size_t>(bytes.size(), std::size_t(chunkBytes)));
    for (std::size_t at = 0; at < bytes.size(); at += back.size()) {
        const std::size_t count = std::min(back.size(), bytes.size() - at);
        if (!readFully(file.get(), back.data(), count) ||
            std::memcmp(back.data(), bytes.data() + at, count) != 0)
            return false;
    }
    return true;
}

} // namespace strativa
