// What a picture's data may ask of the decoder beyond its size: a PNG's image data inflates to no more than its
// size and format need, a JPEG's scans and tables stay within what real pictures have, and GIF is refused. Every
// picture the checks let through is one the decoder reads as the size the header gave.

#include "Platform/PictureFixtures.h"
#include "Platform/PictureSize.h"
#include "Platform/PictureWork.h"

#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

namespace {

// The image data of a picture of width by height, bytesPerRow bytes a row: a filter byte of 0 and a pattern.
std::string PatternRows(unsigned height, unsigned bytesPerRow)
{
    std::string raw;
    for (unsigned y = 0; y < height; ++y) {
        raw += '\0';
        for (unsigned x = 0; x < bytesPerRow; ++x)
            raw += char((x * 7 + y * 13) & 0xFF);
    }
    return raw;
}

std::string RefusedBytes(const std::string& bytes)
{
    return Platform::RefusedPicture(bytes.data(), bytes.size());
}

struct SPictureCase
{
    const char* mName;
    std::string mBytes;
    // A part of the reason it is refused for; empty when it must pass and decode.
    const char* mRefused;
    unsigned mWidth = 0, mHeight = 0;
};

void ExpectPictureCase(const SPictureCase& c)
{
    SCOPED_TRACE(c.mName);
    const std::string reason = RefusedBytes(c.mBytes);
    if (*c.mRefused) {
        EXPECT_NE(reason.find(c.mRefused), std::string::npos) << reason;
        return;
    }
    EXPECT_EQ(reason, "");
    if (c.mWidth == 0)
        return;
    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(c.mBytes.data(), c.mBytes.size()));
    EXPECT_EQ(image.getSize(), sf::Vector2u(c.mWidth, c.mHeight));
}

} // namespace

TEST(PictureWorkTest, APngsImageDataMayInflateOnlyToWhatItsSizeAndFormatNeed)
{
    using namespace PictureFixtures;
    const std::string exact = PatternRows(64, 64 * 4);
    const std::uint64_t bound = Platform::PngImageDataBound(exact.size());
    const std::string png = Png(64, 64, exact);
    std::string badSum = png;
    badSum[badSum.size() - 13] ^= 1;
    const std::string header = PNG_SIGNATURE + PngHeaderChunk(64, 64);
    const std::string data = PngChunk("IDAT", Compressed(exact));
    const SPictureCase cases[] = {
        {"exact", png, "", 64, 64},
        {"interlaced grey", Png(8, 8, std::string(79, '\0'), 8, 0, true), "", 8, 8},
        {"palette of four bits",
         PNG_SIGNATURE + PngHeaderChunk(5, 3, 4, 3) + PngChunk("PLTE", std::string(16 * 3, '\x40')) +
             PngChunk("IDAT", Compressed(PatternRows(3, 3))) + PngChunk("IEND", ""),
         "", 5, 3},
        {"within the slack", Png(64, 64, exact + std::string(100, '\0')), "", 64, 64},
        {"an ancillary chunk", header + PngChunk("tEXt", "made by a test") + data + PngChunk("IEND", ""), "", 64, 64},
        {"past the bound", Png(64, 64, exact + std::string(bound - exact.size() + 1, '\0')), "inflates past"},
        {"a gigabyte and a half", InflatingPng(1536), "inflates past"},
        {"a wrong check sum", badSum, "fails its check sum"},
        {"a chunk past the end", png.substr(0, png.size() - 20), "runs past the end of the file"},
        {"no end chunk", header + data, "cut short before its IEND chunk"},
        {"data cut short", header + PngChunk("IDAT", Compressed(exact).substr(0, 40)) + PngChunk("IEND", ""),
         "cut short"},
        {"not a compressed stream", header + PngChunk("IDAT", "\x12\x34\x56") + PngChunk("IEND", ""),
         "does not start as a compressed stream"},
        {"an unknown critical chunk", header + PngChunk("ABCD", "") + data + PngChunk("IEND", ""),
         "critical chunk ABCD"},
        {"no image data", header + PngChunk("IEND", ""), "no image data"},
    };
    for (const SPictureCase& c : cases)
        ExpectPictureCase(c);
}

TEST(PictureWorkTest, ImageDataSizesFollowTheFormat)
{
    const struct
    {
        unsigned width, height, depth, colourType;
        bool interlaced;
        std::uint64_t bytes;
    } cases[] = {
        {1, 1, 8, 6, false, 5},  {3, 1, 1, 0, false, 2}, {64, 64, 16, 2, false, 64 * (1 + 64 * 6)},
        {8, 8, 8, 0, true, 79},  {1, 1, 8, 0, true, 2},  {5, 3, 4, 3, false, 3 * 4},
        {4, 4, 16, 3, false, 0}, {4, 4, 8, 5, false, 0}, {4, 4, 3, 0, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::PngImageDataBytes(c.width, c.height, c.depth, c.colourType, c.interlaced), c.bytes)
            << c.width << "x" << c.height << " depth " << c.depth << " type " << c.colourType;
}

TEST(PictureWorkTest, AJpegsScansAndTablesStayWithinWhatRealPicturesHave)
{
    using namespace PictureFixtures;
    // Every scan's coded data holds a stuffed byte and a restart, which are no markers of their own.
    const std::string coded("\x12\xFF\x00\x34\xFF\xD3\x56", 7);
    std::string manyTables = ScannedJpeg(64, 64, 10);
    std::string table = std::string(1, '\1') + std::string(15, '\0') + std::string(1, '\0');
    for (int i = 0; i < 300; ++i)
        manyTables.insert(2, JpegSegment(0xC4, std::string(1, '\0') + table));
    // A table of one code for one DC difference of 17 bits, which the decoder cannot take.
    const std::string wideDifference = std::string(1, '\0') + std::string(1, '\1') + std::string(15, '\0') + "\x11";
    const SPictureCase cases[] = {
        {"ten scans", ScannedJpeg(64, 64, 10), "", 64, 64},
        {"progressive", ScannedJpeg(64, 64, 10, std::string(), true), "no progressive JPEG"},
        {"a DC difference past 15 bits", ScannedJpeg(64, 64, 3).insert(2, JpegSegment(0xC4, wideDifference)),
         "DC Huffman table"},
        {"a scan reading a table never defined", ScannedJpeg(64, 64, 3).replace(130, 1, std::string(1, '\x10')),
         "never defines"},
        {"more codes than their lengths allow",
         ScannedJpeg(64, 64, 3).insert(2, JpegSegment(0xC4, std::string(1, '\0') + std::string(1, '\3') +
                                                                std::string(15, '\0') + std::string(3, '\0'))),
         "more codes than its lengths allow"},
        {"as many scans as may be", ScannedJpeg(64, 64, Platform::MAX_JPEG_SCANS, coded), ""},
        {"one scan too many", ScannedJpeg(64, 64, Platform::MAX_JPEG_SCANS + 1, coded), "more than 64 scans"},
        {"three hundred empty scans", ScannedJpeg(64, 64, 300), "more than 64 scans"},
        {"ten scans of the largest picture", ScannedJpeg(4096, 4096, 10), ""},
        {"twenty scans of the largest picture", ScannedJpeg(4096, 4096, 20), "visit more than"},
        {"three hundred tables", manyTables, "more than 256 tables"},
        {"cut short after a scan", ScannedJpeg(64, 64, 3).substr(0, 130), "cut short"},
        {"a GIF", std::string("GIF89a\x03\0\x02\0", 10) + std::string(20, '\0'), "no GIF"},
    };
    for (const SPictureCase& c : cases)
        ExpectPictureCase(c);
}

// The game's own art, drawn by its scripts, passes every check: none of it comes near the bounds.
TEST(PictureWorkTest, EveryPictureOfTheGamesDataPasses)
{
    int pictures = 0;
    for (boost::filesystem::recursive_directory_iterator it(std::string(BRANNOC_SOURCE_DIR) + "/data"), end; it != end;
         ++it) {
        const std::string extension = it->path().extension().string();
        if (extension != ".png" && extension != ".jpg")
            continue;
        const std::string bytes = TestSupport::ReadFile(it->path().string());
        EXPECT_EQ(RefusedBytes(bytes), "") << it->path();
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}
