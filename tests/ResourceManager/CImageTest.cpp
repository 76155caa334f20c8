#include "ResourceManager/CImage.h"
#include "ResourceManager/CImageAtlas.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/ResourceTestSupport.h"
#include "VFS/MemoryBudget.h"
#include "VFS/VFSReader.h"
#include "Platform/PictureSize.h"
#include "Platform/PictureFixtures.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <sys/stat.h>

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;
using ResourceTestSupport::WritePng;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

const char* const HINT = "The whole image will be displayed instead(This warning is displayed only once per image file";

} // namespace

TEST(CImageTest, LoadsAsSmoothTextureWithPixelsOnRequest)
{
    CWorkDir dir;
    WritePng("data/GUI/cursor.png", 20, 10);
    CImage* image = CResourceManager::GetSingleton()->GetImage("data/GUI/cursor.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetType(), "sf::Image");
    EXPECT_EQ(image->mRect, IntRect(0, 0, 20, 10));
    EXPECT_EQ(image->GetTexture().getSize(), sf::Vector2u(20, 10));
    EXPECT_TRUE(image->GetTexture().isSmooth());
    EXPECT_EQ(image->mImageAtlas, nullptr);
    const sf::Image& pixels = image->GetPixels();
    ASSERT_EQ(pixels.getSize(), sf::Vector2u(20, 10));
    EXPECT_EQ(pixels.getPixel(7, 3), sf::Color(7, 3, 200));
}

TEST(CImageTest, LoadsFromTheArchive)
{
    CWorkDir dir;
    WritePng("packed.png", 6, 6);
    const std::string bytes = ReadFile("packed.png");
    auto* reader = System::IO::VFSReader::GetSingleton();
    ASSERT_TRUE(reader->AddFile("data/packed.png", bytes.data(), int(bytes.size())));
    CImage* image = CResourceManager::GetSingleton()->GetImage("data/packed.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 6u);
}

TEST(CImageTest, MissingOrBrokenImagesFail)
{
    CWorkDir dir;
    WriteFile("data/broken.png", "no picture here");
    WriteFile("data/empty.png", "");
    CResourceManager* resources = CResourceManager::GetSingleton();
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetImage("data/missing.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING: file data/missing.png not found in files or VFS. Continuing happily...\n"),
              std::string::npos);
    EXPECT_EQ(resources->GetImage("data/broken.png"), nullptr);
    EXPECT_EQ(resources->GetImage("data/empty.png"), nullptr);
    EXPECT_TRUE(resources->mResources.empty());
}

TEST(CImageTest, AtlasRectanglesAndTheirWarnings)
{
    CWorkDir dir;
    WritePng("data/GUI/icons.png", 64, 64);
    WriteFile("data/GUI/icons.atlas", "# frames of the icon sheet\n"
                                      "\n"
                                      "0 0 16 16\n"
                                      "  // 1 1 1 1\n"
                                      "   16 0 16 16\r\n"
                                      "\t10 20 30 40 \n");
    WritePng("data/GUI/plain.png", 8, 8);
    WritePng("data/GUI/other.png", 8, 8);
    CResourceManager* resources = CResourceManager::GetSingleton();
    CImage* icons = resources->GetImage("data/GUI/icons.png");
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(icons->mImageAtlas, nullptr);
    EXPECT_EQ(icons->mImageAtlas->mRects.size(), 3u);
    EXPECT_EQ(icons->GetRect(1), IntRect(16, 0, 32, 16));
    EXPECT_EQ(icons->GetRect(2), IntRect(10, 20, 40, 60));
    EXPECT_EQ(icons->GetRect(-1), IntRect(0, 0, 64, 64));
    EXPECT_EQ(icons->mImageAtlas->GetImage(2).mRect, IntRect(10, 20, 40, 60));

    testing::internal::CaptureStderr();
    EXPECT_EQ(icons->GetRect(5), IntRect(0, 0, 64, 64));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("CImage::GetRect: WARNING: requested rect 5 for image data/GUI/icons.png, but the atlas "
                          "contains only 3 rects.\n") +
                  HINT);
    testing::internal::CaptureStderr();
    EXPECT_EQ(icons->GetRect(7), IntRect(0, 0, 64, 64));
    EXPECT_EQ(icons->mImageAtlas->GetImage(9).mRect, IntRect(0, 0, 64, 64));

    // Without an atlas: rectangle 0 is the whole image and silences the image for good.
    CImage* plain = resources->GetImage("data/GUI/plain.png");
    EXPECT_EQ(plain->GetRect(0), IntRect(0, 0, 8, 8));
    EXPECT_EQ(plain->GetRect(4), IntRect(0, 0, 8, 8));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The hint was printed once in this run already.
    testing::internal::CaptureStderr();
    resources->GetImage("data/GUI/other.png")->GetRect(4);
    resources->GetImage("data/GUI/other.png")->GetRect(4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "CImage::GetRect: WARNING: requested rect 4 for image data/GUI/other.png, but no atlas was specified.\n");
}

TEST(CImageTest, AtlasFileReading)
{
    CWorkDir dir;
    WriteFile("data/a.atlas", "1 2 3\n4 5 6 7\n");
    WriteFile("data/none.atlas", "# nothing but a comment\n");
    WriteFile("mod/data/a.atlas", "9 9 1 1\n");
    CResourceManager* resources = CResourceManager::GetSingleton();

    testing::internal::CaptureStderr();
    CImageAtlas* atlas = resources->GetAtlas("data/a.atlas");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetType(), "CImageAtlas");
    // A short line keeps its place so that the later rectangles keep their numbers.
    EXPECT_EQ(atlas->mRects, (std::vector<IntRect>{IntRect(1, 2, 4, 2), IntRect(4, 5, 10, 12)}));
    EXPECT_NE(err.find("line 1 of data/a.atlas"), std::string::npos) << err;
    EXPECT_EQ(atlas->GetImage(0).mImage, nullptr);

    CImageAtlas* none = resources->GetAtlas("data/none.atlas");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->mRects.empty());

    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetAtlas("data/missing.atlas"), nullptr);
    EXPECT_EQ(resources->TryGetAtlas("data/missing.atlas"), nullptr);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "error: CImageAtlas - unable to open file data/missing.atlas\n");

    CGameOptions::mModDir = "mod/";
    resources->DropResource("data/a.atlas");
    atlas = resources->GetAtlas("data/a.atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->mRects, std::vector<IntRect>{IntRect(9, 9, 10, 10)});

    // A named pipe in the mod's place is not waited on: it is named and the game's own atlas is read.
    boost::filesystem::remove("mod/data/a.atlas");
    ASSERT_EQ(mkfifo("mod/data/a.atlas", 0600), 0);
    resources->DropResource("data/a.atlas");
    testing::internal::CaptureStderr();
    atlas = resources->GetAtlas("data/a.atlas");
    err = testing::internal::GetCapturedStderr();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->mRects.size(), 2u);
    EXPECT_NE(err.find("WARNING: file mod/data/a.atlas is not read (it is not a regular file)"), std::string::npos)
        << err;
    CGameOptions::mModDir.clear();
}

TEST(CImageTest, CheckModeReadsWithoutMakingTextures)
{
    CWorkDir dir;
    WritePng("data/a.png", 8, 8);
    WriteFile("data/a.atlas", "0 0 4 4\n");
    WriteFile("data/broken.png", "no picture here");
    CImage::dontLoadDataHack = true;
    CResourceManager* resources = CResourceManager::GetSingleton();
    CImage* image = resources->GetImage("data/a.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 0u);
    EXPECT_EQ(image->GetHeight(), 0u);
    EXPECT_EQ(image->mImageAtlas, nullptr);
    EXPECT_EQ(image->GetTexture().getSize().x, 0u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetImage("data/missing.png"), nullptr);
    EXPECT_EQ(resources->GetImage("data/broken.png"), nullptr);
    testing::internal::GetCapturedStderr();
}

// Without a display no texture can be made, but the picture still has its size and its atlas.
TEST(CImageTest, WithoutADisplayTheImageKeepsItsSizeAndAtlas)
{
    CWorkDir dir;
    WritePng("data/a.png", 8, 6);
    WriteFile("data/a.atlas", "0 0 4 4\n");
    const char* display = getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    CImage* image = CResourceManager::GetSingleton()->GetImage("data/a.png");
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mRect, IntRect(0, 0, 8, 6));
    ASSERT_NE(image->mImageAtlas, nullptr);
    EXPECT_EQ(image->GetRect(0), IntRect(0, 0, 4, 4));
}

TEST(CImageTest, AnImageDecodedAheadIsTakenFromThereOnce)
{
    CWorkDir dir;
    WritePng("data/GUI/menu.png", 12, 9);
    WriteFile("data/GUI/broken.png", "no picture here");
    CResourceManager* resources = CResourceManager::GetSingleton();
    resources->PrefetchImage("data/GUI/menu.png");
    resources->PrefetchImage("data/GUI/broken.png");
    resources->PrefetchImage("data/GUI/missing.png");
    // The file was read when asked for: the load takes the decoded pixels even with the file gone.
    boost::filesystem::remove("data/GUI/menu.png");
    CImage* image = resources->GetImage("data/GUI/menu.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mRect, IntRect(0, 0, 12, 9));
    EXPECT_EQ(image->GetPixels().getPixel(5, 4), sf::Color(5, 4, 200));
    // Taken once: nothing is left for the name.
    EXPECT_EQ(resources->TakePrefetchedImage("data/GUI/menu.png"), nullptr);
    // A picture that does not decode ahead fails as it would have anyway.
    EXPECT_EQ(resources->GetImage("data/GUI/broken.png"), nullptr);
    EXPECT_EQ(resources->TakePrefetchedImage("data/GUI/missing.png"), nullptr);
}

namespace {

// The first bytes of a PNG file that declares a picture of width by height (8-bit grey), as its header says it;
// nothing after it needs to be there, as the size is read before decoding.
std::string PngHeader(unsigned width, unsigned height)
{
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xFF);
    bytes += std::string("\x08\x00\x00\x00\x00", 5) + std::string(4, '\0');
    return bytes;
}

} // namespace

TEST(CImageTest, APictureLargerThanAnyTextureOrThePixelBoundIsRefusedBeforeDecoding)
{
    // A mod's 16384 by 16384 picture is a file of a megabyte that decodes to gigabytes: it is refused from its
    // header, with a message, and nothing is decoded.
    CWorkDir dir;
    WriteFile("data/huge.png", PngHeader(16384, 16384) + std::string(1 << 20, '\0'));
    WriteFile("data/wide.png", PngHeader(100000, 1));
    CResourceManager* resources = CResourceManager::GetSingleton();
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetImage("data/huge.png"), nullptr);
    EXPECT_EQ(resources->GetImage("data/wide.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: the picture data/huge.png is not loaded: it is 16384x16384 pixels"), std::string::npos)
        << err;
    EXPECT_NE(err.find("ERROR: the picture data/wide.png is not loaded: it is 100000x1 pixels"), std::string::npos)
        << err;
    WritePng("data/fine.png", 20, 10);
    EXPECT_NE(resources->GetImage("data/fine.png"), nullptr);
}

TEST(CImageTest, PictureSizesAreReadFromTheHeadersOfEveryFormat)
{
    CWorkDir dir;
    struct Case
    {
        const char* file;
        unsigned width, height;
    };
    const Case cases[] = {{"a.png", 20, 10}, {"a.jpg", 33, 17}, {"a.bmp", 7, 5}, {"a.tga", 9, 4}};
    for (const Case& c : cases) {
        sf::Image image;
        image.create(c.width, c.height, sf::Color(10, 20, 30));
        ASSERT_TRUE(image.saveToFile(c.file)) << c.file;
        const std::string bytes = ReadFile(c.file);
        unsigned width = 0, height = 0;
        EXPECT_TRUE(Platform::ReadPictureSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width,
                                              height))
            << c.file;
        EXPECT_EQ(width, c.width) << c.file;
        EXPECT_EQ(height, c.height) << c.file;
        EXPECT_EQ(Platform::RefusedPicture(bytes.data(), bytes.size()), "") << c.file;
    }
    const std::string gif = std::string("GIF89a") + char(3) + char(0) + char(2) + char(0) + std::string(20, '\0');
    unsigned width = 0, height = 0;
    EXPECT_TRUE(
        Platform::ReadPictureSize(reinterpret_cast<const unsigned char*>(gif.data()), gif.size(), width, height));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    // Cut short, or of no format: no size, and refused.
    const std::string png = PngHeader(4, 4);
    EXPECT_FALSE(Platform::ReadPictureSize(reinterpret_cast<const unsigned char*>(png.data()), 20, width, height));
    EXPECT_NE(Platform::RefusedPicture("no picture here", 15), "");
    EXPECT_NE(Platform::RefusedPicture(png.data(), png.size(), 2), "") << "a side past the driver's largest";
}

// The size read from a header is the size the decoder makes of the file, for each format and each way of writing
// it the decoder takes: PNM blanks and comments, which end at a carriage return too, and a PIC's sides after its
// "PICT" mark.
TEST(CImageTest, HeaderSizesAreTheSizesTheDecoderMakes)
{
    const auto pic = [](unsigned width, unsigned height) {
        std::string bytes = std::string("\x53\x80\xF6\x34", 4) + std::string(84, '\0') + "PICT";
        for (unsigned side : {width, height})
            bytes += std::string{char(side >> 8), char(side & 0xFF)};
        // Ratio, fields and pad, then one packet: the last, 8 bits, uncompressed, red, green, blue and alpha.
        return bytes + std::string(8, '\0') + std::string("\x00\x08\x00\xF0", 4) + std::string(width * height * 4, 'x');
    };
    const struct
    {
        const char* name;
        std::string bytes;
        unsigned width, height;
    } cases[] = {
        {"PPM", "P6\n3 2\n255\n" + std::string(18, 'x'), 3, 2},
        {"comment ended by a carriage return", "P6\n#x\r3 2\n255\n" + std::string(18, 'x'), 3, 2},
        {"comments and every blank", "P5 #a\r3\v#b\n2\f255\n" + std::string(6, 'x'), 3, 2},
        {"PIC", pic(3, 2), 3, 2},
        {"PSD",
         std::string("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\2\0\0\0\3\0\x08\0\3", 26) + std::string(14, '\0') +
             std::string(18, 'x'),
         3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned width = 0, height = 0;
        EXPECT_TRUE(Platform::ReadPictureSize(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                              width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        sf::Image image;
        ASSERT_TRUE(image.loadFromMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(image.getSize(), sf::Vector2u(c.width, c.height));
    }
}

// A mod's goblin picture of a few bytes whose comment ends at a carriage return decodes as 10000 by 10000 pixels:
// the size read is that one, and the picture is refused with a message before anything is decoded.
TEST(CImageTest, APictureHidingItsSizeBehindAPnmCommentIsRefused)
{
    CWorkDir dir;
    WriteFile("data/physicals/monsters/goblin.png", std::string("P6\n#x\r10000 10000\n255\n") + "abcdefgh");
    testing::internal::CaptureStderr();
    EXPECT_EQ(CResourceManager::GetSingleton()->GetImage("data/physicals/monsters/goblin.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: the picture data/physicals/monsters/goblin.png is not loaded: it is 10000x10000 pixels"),
              std::string::npos)
        << err;
}

// A picture of an honest size whose data would cost the decoder gigabytes or minutes, as a mod's button, a save's
// thumbnail (named by its absolute path) or a picture of another format: refused with a message before anything is
// decoded, by the game and by the resource check alike.
TEST(CImageTest, APictureWhoseDataCostsMoreThanItsSizeIsRefusedWithAMessage)
{
    CWorkDir dir;
    const std::string thumbnail = dir.Path() + "/save/game0.jpg";
    const struct
    {
        std::string name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"data/GUI/btn-up.png", PictureFixtures::InflatingPng(1536), "its image data inflates past"},
        {thumbnail, PictureFixtures::ScannedJpeg(4096, 4096, 300), "its scans visit more than"},
        {"data/GUI/dot.gif", std::string("GIF89a\x01\0\x01\0", 10) + std::string(20, '\0'),
         "the game reads no GIF pictures"},
    };
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (bool check : {false, true}) {
        CImage::dontLoadDataHack = check;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            WriteFile(c.name, c.bytes);
            testing::internal::CaptureStderr();
            EXPECT_EQ(resources->GetImage(c.name), nullptr);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("ERROR: the picture " + c.name + " is not loaded: " + c.reason), std::string::npos)
                << err;
        }
    }
    CImage::dontLoadDataHack = false;
    EXPECT_TRUE(resources->mResources.empty());
}

// What the textures of pictures hold together is bounded: a picture past the bound is refused before it is decoded,
// with a line naming it and the bound, and the room comes back when a picture is dropped. Thirty-two honest
// pictures of 4096 x 4096 took 2.2 GB.
TEST(CImageTest, PicturesTogetherAreHeldToTheirBudget)
{
    using System::IO::CMemoryBudget;
    const char* display = getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "only textures are held, and a texture needs a display";
    CWorkDir dir;
    CMemoryBudget& budget = CMemoryBudget::Get();
    const uint64_t heldBefore = budget.Held(CMemoryBudget::PICTURES);
    budget.SetBound(CMemoryBudget::PICTURES, heldBefore + 3 * 64 * 64 * 4);
    for (const char* file : {"data/a.png", "data/b.png", "data/c.png", "data/d.png"})
        WritePng(file, 64, 64);
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const char* file : {"data/a.png", "data/b.png", "data/c.png"})
        EXPECT_NE(resources->GetImage(file), nullptr) << file;
    EXPECT_EQ(budget.Held(CMemoryBudget::PICTURES), heldBefore + 3 * 64 * 64 * 4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetImage("data/d.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: the picture data/d.png is not loaded: pictures held together may take"),
              std::string::npos)
        << err;
    // Asked for again (by every button of a menu), it is named once.
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetImage("data/d.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("is not loaded"), std::string::npos);
    resources->DropResource("data/b.png");
    EXPECT_NE(resources->GetImage("data/d.png"), nullptr);
    resources->Clear();
    EXPECT_EQ(budget.Held(CMemoryBudget::PICTURES), heldBefore);
    budget.SetBound(CMemoryBudget::PICTURES, CMemoryBudget::PICTURES_BOUND);
}
