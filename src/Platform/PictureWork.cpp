#include "Platform/PictureWork.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Platform {

namespace {

std::uint32_t Big32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::string Number(std::uint64_t value)
{
    return std::to_string(value);
}

// --- PNG ---

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsChunk(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

std::string ChunkName(const unsigned char* type)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += (type[i] >= 0x20 && type[i] < 0x7F) ? char(type[i]) : '?';
    return name;
}

// Inflates the image data, whose pieces are the IDAT chunks in file order, into a buffer that is written over again
// and again, counting what comes out; stops as soon as the count passes the bound. The data is a zlib stream but
// for the pictures of one maker's phones (a CgBI chunk), whose data is the bare stream; the decoder checks the
// stream's header as below and never its closing check sum, so neither is the sum checked here.
std::string RefusedImageData(const std::vector<std::pair<const unsigned char*, std::size_t>>& pieces, bool bare,
                             std::uint64_t needed, unsigned width, unsigned height)
{
    // The two bytes of the stream's header, checked as the decoder checks them once both are in.
    unsigned char header[2] = {0, 0};
    std::size_t headerRead = bare ? 2 : 0;
    bool headerChecked = bare;
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return "its image data cannot be inflated (out of memory)";
    const std::uint64_t bound = PngImageDataBound(needed);
    const std::string tooMuch = "its image data inflates past " + Number(bound) + " bytes, where a " + Number(width) +
                                "x" + Number(height) + " picture of its kind needs " + Number(needed);
    std::uint64_t produced = 0;
    std::vector<unsigned char> scratch(std::size_t(1) << 16);
    std::string refused;
    bool ended = false;
    for (const auto& [bytes, length] : pieces) {
        std::size_t at = 0;
        while (headerRead < 2 && at < length)
            header[headerRead++] = bytes[at++];
        if (!headerChecked && headerRead == 2) {
            headerChecked = true;
            const unsigned cmf = header[0], flg = header[1];
            if ((cmf * 256 + flg) % 31 != 0 || (flg & 32) != 0 || (cmf & 15) != 8) {
                refused = "its image data does not start as a compressed stream";
                break;
            }
        }
        stream.next_in = const_cast<Bytef*>(bytes + at);
        stream.avail_in = static_cast<uInt>(length - at);
        while (stream.avail_in > 0 && !ended) {
            stream.next_out = scratch.data();
            stream.avail_out = static_cast<uInt>(scratch.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            produced += scratch.size() - stream.avail_out;
            if (produced > bound) {
                refused = tooMuch;
                break;
            }
            if (result == Z_STREAM_END)
                ended = true;
            else if (result != Z_OK && result != Z_BUF_ERROR) {
                refused =
                    std::string("its image data is broken (") + (stream.msg ? stream.msg : "inflate failed") + ")";
                break;
            }
        }
        if (!refused.empty() || ended)
            break;
    }
    // The last bytes the stream holds may still be waiting inside the inflater.
    while (refused.empty() && !ended && produced <= bound) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        const std::size_t out = scratch.size() - stream.avail_out;
        produced += out;
        if (produced > bound)
            refused = tooMuch;
        if (result == Z_STREAM_END)
            ended = true;
        else if (out == 0 || result != Z_OK)
            break;
    }
    inflateEnd(&stream);
    if (refused.empty() && !ended)
        refused = "its image data is cut short";
    return refused;
}

// The chunks in the decoder's order: IHDR first (a CgBI may come before it), then PLTE, tRNS and IDAT, up to IEND;
// a critical chunk of another kind stops the decoder, an ancillary one is passed over. Every chunk lies inside the
// file and carries its right check sum.
std::string RefusedPng(const unsigned char* data, std::size_t size)
{
    std::size_t at = sizeof(PNG_SIGNATURE);
    bool seenHeader = false, bare = false;
    unsigned width = 0, height = 0, depth = 0, colourType = 0;
    bool interlaced = false;
    std::vector<std::pair<const unsigned char*, std::size_t>> imageData;
    for (;;) {
        if (size - at < 12)
            return "it is cut short before its IEND chunk";
        const std::uint32_t length = Big32(data + at);
        const unsigned char* type = data + at + 4;
        if (length > size - at - 12)
            return "its chunk " + ChunkName(type) + " runs past the end of the file";
        const unsigned char* body = type + 4;
        const uLong sum = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
        if (sum != Big32(body + length))
            return "its chunk " + ChunkName(type) + " fails its check sum";
        at += 12 + std::size_t(length);
        if (IsChunk(type, "CgBI")) {
            bare = true;
            continue;
        }
        if (IsChunk(type, "IHDR")) {
            if (seenHeader || length != 13)
                return "its IHDR chunk is repeated or of the wrong length";
            seenHeader = true;
            width = Big32(body);
            height = Big32(body + 4);
            depth = body[8];
            colourType = body[9];
            interlaced = body[12] == 1;
            if (PngImageDataBytes(width, height, depth, colourType, interlaced) == 0 || body[10] != 0 ||
                body[11] != 0 || body[12] > 1)
                return "its IHDR chunk names a format the decoder does not take";
            continue;
        }
        if (!seenHeader)
            return "its first chunk is " + ChunkName(type) + ", not IHDR";
        if (IsChunk(type, "IDAT")) {
            if (length > 0)
                imageData.emplace_back(body, length);
            continue;
        }
        if (IsChunk(type, "IEND"))
            break;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && !IsChunk(type, "PLTE"))
            return "it holds a critical chunk " + ChunkName(type) + " the decoder does not know";
    }
    if (imageData.empty())
        return "it holds no image data";
    return RefusedImageData(imageData, bare, PngImageDataBytes(width, height, depth, colourType, interlaced), width,
                            height);
}

// --- JPEG ---

// A byte of the file, or 0 past its end: the decoder reads zeros there.
unsigned char ByteAt(const unsigned char* data, std::size_t size, std::size_t at)
{
    return at < size ? data[at] : 0;
}

struct SJpegComponent
{
    unsigned mId = 0;
    unsigned mH = 1;
    unsigned mV = 1;
};

struct SJpegWalk
{
    SJpegWalk(const unsigned char* data, std::size_t size) : mData(data), mSize(size) {}

    const unsigned char* mData;
    std::size_t mSize;
    std::size_t mAt = 2;
    unsigned mScans = 0;
    unsigned mTables = 0;
    std::uint64_t mBlockVisits = 0;
    bool mFrame = false;
    unsigned mWidth = 0, mHeight = 0;
    std::vector<SJpegComponent> mComponents;
    unsigned mMaxH = 1, mMaxV = 1;
    // The Huffman tables defined so far, DC then AC: a scan that reads one never defined makes the decoder read
    // memory it never wrote.
    bool mDefined[2][4] = {{false, false, false, false}, {false, false, false, false}};

    unsigned Byte(std::size_t at) const { return ByteAt(mData, mSize, at); }
    unsigned Word(std::size_t at) const { return (Byte(at) << 8) | Byte(at + 1); }

    // The tables a DHT or DQT segment defines: the decoder builds each one in turn, as many as the segment's
    // length holds. A Huffman table must be one a decoder can build: at most 256 values, codes that fit their
    // lengths, and for the DC differences sizes of at most 15 bits (the decoder stops the program on a larger one).
    std::string Tables(unsigned marker, std::size_t body, std::size_t length)
    {
        std::size_t at = body;
        std::size_t left = length;
        while (left > 0) {
            std::size_t tableBytes = 0;
            if (marker == 0xDB) {
                tableBytes = (Byte(at) >> 4) != 0 ? 129 : 65;
            } else {
                const bool dc = (Byte(at) >> 4) == 0;
                mDefined[dc ? 0 : 1][Byte(at) & 3] = true;
                std::size_t values = 0;
                std::uint64_t codeSpace = 0;
                for (std::size_t i = 1; i <= 16; ++i) {
                    values += Byte(at + i);
                    codeSpace += std::uint64_t(Byte(at + i)) << (16 - i);
                }
                if (values > 256 || codeSpace > (1u << 16))
                    return "its Huffman table holds more codes than its lengths allow";
                for (std::size_t i = 0; dc && i < values; ++i)
                    if (Byte(at + 17 + i) > 15)
                        return "its DC Huffman table holds a difference of more than 15 bits";
                tableBytes = 17 + values;
            }
            if (++mTables > MAX_JPEG_TABLES)
                return "it defines more than " + Number(MAX_JPEG_TABLES) + " tables";
            if (tableBytes >= left)
                break;
            at += tableBytes;
            left -= tableBytes;
        }
        return std::string();
    }

    std::string Frame(std::size_t body, std::size_t length)
    {
        const unsigned count = Byte(body + 5);
        if (length != 6 + 3 * count || Byte(body) != 8 || (count != 1 && count != 3 && count != 4))
            return "its frame header is broken";
        mHeight = Word(body + 1);
        mWidth = Word(body + 3);
        if (mWidth == 0 || mHeight == 0)
            return "its frame header gives no size";
        for (unsigned i = 0; i < count; ++i) {
            SJpegComponent c;
            c.mId = Byte(body + 6 + 3 * i);
            c.mH = Byte(body + 7 + 3 * i) >> 4;
            c.mV = Byte(body + 7 + 3 * i) & 15;
            if (c.mH == 0 || c.mH > 4 || c.mV == 0 || c.mV > 4)
                return "its frame header is broken";
            mMaxH = std::max(mMaxH, c.mH);
            mMaxV = std::max(mMaxV, c.mV);
            mComponents.push_back(c);
        }
        mFrame = true;
        return std::string();
    }

    // The blocks the decoder visits for a scan: every block of its one component, or every unit of blocks of the
    // components it interleaves.
    std::string Scan(std::size_t body, std::size_t length)
    {
        const unsigned count = Byte(body);
        if (count < 1 || count > 4 || count > mComponents.size() || length != 4 + 2 * count)
            return "its scan header is broken";
        const std::uint64_t unitsX = (mWidth + 8 * mMaxH - 1) / (8 * mMaxH);
        const std::uint64_t unitsY = (mHeight + 8 * mMaxV - 1) / (8 * mMaxV);
        std::uint64_t blocks = 0;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned id = Byte(body + 1 + 2 * i);
            const auto c = std::find_if(mComponents.begin(), mComponents.end(),
                                        [id](const SJpegComponent& k) { return k.mId == id; });
            if (c == mComponents.end())
                return "its scan names a colour component its frame does not have";
            const unsigned tables = Byte(body + 2 + 2 * i);
            if ((tables >> 4) > 3 || !mDefined[0][tables >> 4] || (tables & 15) > 3 || !mDefined[1][tables & 15])
                return "its scan reads a Huffman table it never defines";
            if (count == 1) {
                const std::uint64_t x = (std::uint64_t(mWidth) * c->mH + mMaxH - 1) / mMaxH;
                const std::uint64_t y = (std::uint64_t(mHeight) * c->mV + mMaxV - 1) / mMaxV;
                blocks = ((x + 7) / 8) * ((y + 7) / 8);
            } else {
                blocks += unitsX * unitsY * c->mH * c->mV;
            }
        }
        ++mScans;
        mBlockVisits += blocks;
        if (mScans > MAX_JPEG_SCANS)
            return "it has more than " + Number(MAX_JPEG_SCANS) + " scans";
        if (mBlockVisits > MAX_JPEG_BLOCK_VISITS)
            return "its scans visit more than " + Number(MAX_JPEG_BLOCK_VISITS) + " blocks of its " + Number(mWidth) +
                   "x" + Number(mHeight) + " pixels, more than real pictures take";
        return std::string();
    }

    // Past a scan's coded data: up to the first marker that is neither a stuffed byte nor a restart.
    void SkipCodedData()
    {
        while (mAt + 1 < mSize) {
            if (mData[mAt] != 0xFF) {
                ++mAt;
                continue;
            }
            std::size_t next = mAt + 1;
            while (next < mSize && mData[next] == 0xFF)
                ++next;
            if (next >= mSize) {
                mAt = mSize;
                return;
            }
            const unsigned char marker = mData[next];
            if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
                mAt = next + 1;
                continue;
            }
            mAt = next - 1;
            return;
        }
        mAt = mSize;
    }

    std::string Walk()
    {
        for (;;) {
            if (mAt >= mSize)
                return "it is cut short before its end marker";
            if (mData[mAt] != 0xFF) {
                // Before the frame the decoder looks past stray bytes for the next marker; after it, it fails.
                if (mFrame)
                    return "a segment of it is followed by stray bytes";
                ++mAt;
                continue;
            }
            while (mAt < mSize && mData[mAt] == 0xFF)
                ++mAt;
            if (mAt >= mSize)
                return "it is cut short before its end marker";
            const unsigned marker = mData[mAt++];
            if (marker == 0xD9)
                return std::string();
            const std::size_t length = Word(mAt);
            if (length < 2)
                return "a segment of it has no length";
            const std::size_t body = mAt + 2;
            const std::size_t bodyLength = length - 2;
            std::string refused;
            if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
                if (mFrame)
                    return "it has a second frame";
                // The decoder's progressive path stops the program on a broken code in a DC scan, which no check
                // short of decoding can rule out; the game's own pictures are all sequential.
                if (marker == 0xC2)
                    return "the game reads no progressive JPEG pictures (a broken one stops the decoder)";
                refused = Frame(body, bodyLength);
            } else if (marker == 0xDA) {
                if (!mFrame)
                    return "a scan of it comes before its frame";
                refused = Scan(body, bodyLength);
                mAt = body + bodyLength;
                if (refused.empty())
                    SkipCodedData();
                if (!refused.empty())
                    return refused;
                continue;
            } else if (marker == 0xC4 || marker == 0xDB) {
                refused = Tables(marker, body, bodyLength);
            } else if (marker == 0xDD || marker == 0xDC || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
                // Restart interval, number of lines, application data and comments: read or passed over whole.
            } else {
                return "it holds a marker the decoder does not take";
            }
            if (!refused.empty())
                return refused;
            mAt = body + bodyLength;
        }
    }
};

} // namespace

std::uint64_t PngImageDataBytes(unsigned width, unsigned height, unsigned depth, unsigned colourType, bool interlaced)
{
    unsigned channels = 0;
    switch (colourType) {
    case 0:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 3:
        channels = depth == 16 ? 0 : 1;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        break;
    }
    if (channels == 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) || width == 0 ||
        height == 0)
        return 0;
    const std::uint64_t bitsPerPixel = std::uint64_t(channels) * depth;
    const auto rows = [bitsPerPixel](std::uint64_t w, std::uint64_t h) {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return rows(width, height);
    // The seven passes of an interlaced picture: where each starts and how far apart its pixels lie.
    static const unsigned PASSES[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t bytes = 0;
    for (const auto& pass : PASSES) {
        const std::uint64_t w = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const std::uint64_t h = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        bytes += rows(w, h);
    }
    return bytes;
}

std::uint64_t PngImageDataBound(std::uint64_t needed)
{
    return needed + needed / 16 + 4096;
}

std::string RefusedPictureWork(const unsigned char* data, std::size_t size)
{
    if (!data)
        return std::string();
    if (size >= sizeof(PNG_SIGNATURE) && std::memcmp(data, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) == 0)
        return RefusedPng(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return SJpegWalk(data, size).Walk();
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return "the game reads no GIF pictures (their compressed codes may cost far more than their pixels)";
    return std::string();
}

} // namespace Platform
