// Ability tree files: nodes in file order with their requirements (only earlier nodes count), flags, start levels,
// rows and exports; look-ups by code; a missing file.

#include "GUI/Localization/CLocalizator.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::string FIXTURES = "tests/fixtures/Logic/trees/";

using CAbilityTreeTest = WorldFixture;

TEST_F(CAbilityTreeTest, FileGivesNodesInOrderWithEarlierRequirementsOnly)
{
    CAbilityTree tree;
    testing::internal::CaptureStderr();
    tree.Load(FIXTURES + "fire-tree.xml");
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_EQ(tree.mName, L"Flames");
    EXPECT_EQ(tree.mBackground, L"data/GUI/skills-bkg.jpg");
    ASSERT_EQ(tree.mNodes.size(), 4u);
    EXPECT_EQ(tree.mRowCount, 5);

    const SAbilityNode& spark = tree.mNodes[0];
    EXPECT_EQ(spark.mStartLevel, 1);
    EXPECT_EQ(spark.mReqLevel, 0);
    EXPECT_EQ(spark.mAnimClass, -1);
    EXPECT_FALSE(spark.mSharedTrigger);
    EXPECT_TRUE(spark.mExported);
    EXPECT_EQ(spark.mExportName, "sparkLevel");
    EXPECT_EQ(spark.mAbility, nullptr) << "a missing ability file leaves the node without ability";

    const SAbilityNode& bolt = tree.mNodes[1];
    EXPECT_EQ(bolt.mAbilityFile, "bolt.xml");
    EXPECT_EQ(bolt.mReqLevel, 3);
    // "spark" without a level asks for level 1; a later node and the node itself are dropped with a warning.
    EXPECT_EQ(bolt.mReqs, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_NE(messages.find("WARNING: invalid req: \"later\" at " + FIXTURES + "fire-tree.xml, abi bolt.xml"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("invalid req: \"bolt\""), std::string::npos) << messages;
    EXPECT_TRUE(bolt.mSharedTrigger) << "an empty element sets the flag";
    EXPECT_EQ(bolt.mAnimClass, 2);
    EXPECT_TRUE(bolt.mExported);
    EXPECT_EQ(bolt.mExportName, "");
    EXPECT_EQ(bolt.mRow, 4);

    // A requirement on a code two nodes share names the first of them.
    EXPECT_EQ(tree.mNodes[2].mReqs, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(tree.mNodes[3].mRow, -1);

    EXPECT_EQ(tree.FindAbility("spark"), 0);
    EXPECT_EQ(tree.FindByCode("later"), 3);
    EXPECT_EQ(tree.FindAbility("Bolt"), -1);
    EXPECT_EQ(tree.FindAbility(""), -1);
}

TEST_F(CAbilityTreeTest, NamesAreLocalisedAndBackgroundsKept)
{
    CLocalizator::GetSingleton()->LoadLanguage("en");
    CAbilityTree tree;
    tree.Load(FIXTURES + "plain-tree.xml");
    EXPECT_EQ(tree.mName, L"Support");
    EXPECT_EQ(tree.mBackground, L"data/GUI/skills-bkg-support.jpg");
    EXPECT_EQ(tree.mRowCount, 0) << "no node gives a row";
}

TEST_F(CAbilityTreeTest, MissingFileLeavesAnEmptyTree)
{
    CAbilityTree tree;
    testing::internal::CaptureStderr();
    tree.Load(FIXTURES + "no-such-tree.xml");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(tree.mNodes.empty());
    EXPECT_EQ(tree.mName, L"");
    EXPECT_EQ(tree.mBackground, L"data/GUI/skills-bkg.jpg");
    EXPECT_EQ(tree.mRowCount, 0);
}

} // namespace
