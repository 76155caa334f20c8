#include "Utils/CMadeNotice.h"

#include <gtest/gtest.h>

namespace {

struct SPiece
{
};

} // namespace

// A holder made after the piece hears of it at once; one made before hears when it is made.
TEST(CMadeNoticeTest, HoldersHearOfThePieceWhetherMadeBeforeOrAfterThem)
{
    SPiece* early = nullptr;
    CMadeNotice<SPiece>::Subscribe([&early](SPiece* piece) { early = piece; });
    EXPECT_EQ(early, nullptr);
    SPiece piece;
    CMadeNotice<SPiece>::Tell(&piece);
    EXPECT_EQ(early, &piece);
    SPiece* late = nullptr;
    CMadeNotice<SPiece>::Subscribe([&late](SPiece* made) { late = made; });
    EXPECT_EQ(late, &piece);
}

// A piece that goes tells null: its holders drop it, and one made afterwards hears nothing until the next piece is
// made. A holder that left hears no more.
TEST(CMadeNoticeTest, APieceThatGoesIsDroppedAndAHolderThatLeftHearsNoMore)
{
    struct SGoing
    {
    };
    SGoing first;
    SGoing* held = nullptr;
    SGoing* left = nullptr;
    CMadeNotice<SGoing>::Subscribe([&held](SGoing* piece) { held = piece; });
    const auto token = CMadeNotice<SGoing>::Subscribe([&left](SGoing* piece) { left = piece; });
    CMadeNotice<SGoing>::Tell(&first);
    CMadeNotice<SGoing>::Unsubscribe(token);
    CMadeNotice<SGoing>::Tell(nullptr);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(left, &first);

    int heard = 0;
    CMadeNotice<SGoing>::Subscribe([&heard](SGoing*) { ++heard; });
    EXPECT_EQ(heard, 0);
    SGoing second;
    CMadeNotice<SGoing>::Tell(&second);
    EXPECT_EQ(held, &second);
    EXPECT_EQ(heard, 1);
}
