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
