// A player's ability trees: start levels on binding, the buying rules with their reason codes, shared key
// sequences, the prerequisite text, the pinned batch's exported levels (through "calc" and "inject" contexts), and
// the console commands that buy and choose abilities.

#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Effects/CComputedValue.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"
#include "Utils/VarnelUtils.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tree "fire": spark (start level 1, exported as "spark"), bolt (needs spark 2 and player level 3, max level 2,
// shares "ab" with blaze), blaze (shares "ab", exported), relic (not for sale). Tree "ice": shard (exported as
// "shard"). Trees "a" and "b" with nodes "b" and "a": two pairs of one hash. Over a world (the world fixture) or,
// for the console commands, the game.
template <typename Base> class TreesFixture : public Base
{
protected:
    // Builds the abilities first because the nodes point at them by index: 0 Spark, 1 Bolt, 2
    // Blaze, 3 Relic, 4 Shard, 5 Ab, 6 Ba. Tests use the same numbers through Ability(i), and tree
    // and node numbers follow the order of the AddTree and AddNode calls, so a new entry belongs
    // at the end.
    void SetUp() override
    {
        Base::SetUp();
        for (const char* name : {"Spark", "Bolt", "Blaze", "Relic", "Shard", "Ab", "Ba"}) {
            mAbilities.push_back(std::make_unique<CAbility>());
            // Widens character by character, which is enough for these plain ASCII names.
            mAbilities.back()->SetName(std::wstring(name, name + strlen(name)));
            // As a file without "max-level" gives it.
            mAbilities.back()->SetMaxLevel(2147483647);
        }
        Ability(1)->SetMaxLevel(2);
        Ability(1)->BindTrigger("ab");
        Ability(2)->BindTrigger("ab");
        Ability(3)->SetBuyable(false);

        CAbilityTree* fire = AddTree("fire");
        AddNode(fire, "spark", 0).mStartLevel = 1;
        fire->mNodes.back().mExported = true;
        fire->mNodes.back().mExportName = "spark";
        // The reference points into the tree's node vector, and the next AddNode on that tree may
        // move the nodes. Finish setting up a node before adding another.
        SAbilityNode& bolt = AddNode(fire, "bolt", 1);
        bolt.mReqLevel = 3;
        // A requirement is a pair of node index in the same tree and level: here spark (node 0) at
        // level 2. Blaze below asks for spark at 1 and bolt (node 1) at 1.
        bolt.mReqs = {{0, 2}};
        bolt.mSharedTrigger = true;
        SAbilityNode& blaze = AddNode(fire, "blaze", 2);
        blaze.mSharedTrigger = true;
        blaze.mExported = true;
        blaze.mReqs = {{0, 1}, {1, 1}};
        AddNode(fire, "relic", 3);
        CAbilityTree* ice = AddTree("ice");
        AddNode(ice, "shard", 4).mExported = true;
        ice->mNodes.back().mExportName = "shard";
        // Exported without an export name: these two are looked up by tree and node code, not by a
        // name in an expression.
        AddNode(AddTree("a"), "b", 5).mExported = true;
        AddNode(AddTree("b"), "a", 6).mExported = true;
    }

    CAbility* Ability(int i) { return mAbilities[std::size_t(i)].get(); }

    // Grows the tree list and the code list together, since binding demands a code for each tree.
    // The returned pointer stays good when more trees are added, because the vector holds owning
    // pointers and not the trees themselves.
    CAbilityTree* AddTree(const std::string& code)
    {
        mTrees.push_back(std::make_unique<CAbilityTree>());
        mTreeList.push_back(mTrees.back().get());
        mCodes.push_back(code);
        return mTrees.back().get();
    }

    SAbilityNode& AddNode(CAbilityTree* tree, const std::string& code, int ability)
    {
        SAbilityNode node;
        node.mCode = code;
        node.mAbility = Ability(ability);
        tree->mNodes.push_back(node);
        return tree->mNodes.back();
    }

    // A registered player 0 with the trees bound.
    CPlayer* MakePlayer()
    {
        CPlayer* player = CPhysicalManager::GetSingleton()->CreatePlayer(L"hero");
        CPlayerManager::GetSingleton()->RegisterPlayer(player, 0);
        // Level 1 is below the 3 that bolt asks for, so a test that wants to buy bolt by the rules
        // has to raise it first.
        player->mStats.SetBaseAspect(Aspects::level, 1.f);
        // The fixture keeps the trees and codes for as long as the player may read them. Changes
        // to a tree after binding are seen: one buying case clears a node's ability later and
        // expects a refusal.
        player->BindAbilityTrees(&mTreeList, &mCodes);
        return player;
    }

    // A node the player does not own counts as level 0, so tests can compare levels before and
    // after a first purchase.
    int Level(CPlayer* player, int tree, int node)
    {
        const int owned = player->FindOwnedInstance(player->GetTreeNode(tree, node));
        return owned < 0 ? 0 : player->GetAbilities()[std::size_t(owned)].mLevel;
    }

    // False also for an ability the player does not own, so a false result alone does not prove
    // that the trigger was switched off.
    bool Enabled(CPlayer* player, int tree, int node)
    {
        const int owned = player->FindOwnedInstance(player->GetTreeNode(tree, node));
        return owned >= 0 && player->GetAbilities()[std::size_t(owned)].mTriggerEnabled;
    }

    // An ability read from a file holding that body; its effects are compiled, tags included.
    CAbility* Read(const std::string& cls, const std::string& body)
    {
        // One directory serves all reads of a test; the file names differ because the ability
        // count in them grows with each read.
        if (mDir.empty())
            mDir = TestSupport::MakeTempDir();
        const std::string path = mDir + "/a" + std::to_string(mAbilities.size()) + ".xml";
        TestSupport::WriteFile(path, "<root type=\"ability\" class=\"" + cls + "\">" + body + "</root>");
        // Appended after the seven abilities from SetUp, so the fixed indices stay valid; the
        // first file read is a7.xml.
        mAbilities.push_back(std::make_unique<CAbility>());
        std::map<std::string, std::string> params{{"name", path}};
        EXPECT_TRUE(mAbilities.back()->Load(params)) << body;
        return mAbilities.back().get();
    }

    std::string mDir;
    // Owns the abilities that the nodes refer to by plain pointer. Members are destroyed in
    // reverse order of declaration, so the trees declared below go before the abilities they point
    // at.
    std::vector<std::unique_ptr<CAbility>> mAbilities;
    std::vector<std::unique_ptr<CAbilityTree>> mTrees;
    std::vector<CAbilityTree*> mTreeList;
    std::vector<std::string> mCodes;
};

using PlayerAbilityTreesTest = TreesFixture<WorldFixture>;

// The commands run through the game's command interpreter and its logic controller.
class GameWithLogicCommands : public ::testing::Test
{
protected:
    // The game has to exist before the logic commands are registered, so the order of these calls
    // matters.
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CLogic::GetSingleton();
        RegisterLogicCommands();
    }
};
using AbilityTreeCommandsTest = TreesFixture<GameWithLogicCommands>;

TEST_F(PlayerAbilityTreesTest, BindingGrantsStartLevelsOutsideTheSpecialMode)
{
    CPlayer* player = MakePlayer();
    EXPECT_EQ(player->FindAbilityTree("ice"), 1);
    EXPECT_EQ(player->FindAbilityTree("water"), -1);
    EXPECT_EQ(player->FindAbilityInTree(0, "bolt"), 1);
    // Tree indices outside the list, above or below, answer -1 just as an unknown code does.
    EXPECT_EQ(player->FindAbilityInTree(7, "bolt"), -1);
    EXPECT_EQ(player->FindAbilityInTree(-1, "bolt"), -1);
    EXPECT_EQ(Level(player, 0, 0), 1);
    // Spark is the one node with a start level; the others stay unowned until bought or advanced.
    EXPECT_EQ(player->GetAbilities().size(), 1u);
    EXPECT_EQ(player->mSkillPoints, 0) << "start levels cost nothing";
    EXPECT_EQ(player->GetPinnedAbilityBatch()->GetAbilityLevel("fire", "spark"), 1);

    // The flag is global, so it is set just around this binding and cleared at once; left on, it
    // would also change how players in later tests are bound.
    VarnelUtils::isGameInQuellanMode = true;
    CPlayer* special = CPhysicalManager::GetSingleton()->CreatePlayer(L"special");
    special->BindAbilityTrees(&mTreeList, &mCodes);
    VarnelUtils::isGameInQuellanMode = false;
    EXPECT_TRUE(special->GetAbilities().empty());
    // The exports are collected even though no start level was granted: spark, blaze, shard and
    // the nodes of trees "a" and "b" make five.
    EXPECT_EQ(special->GetPinnedAbilityBatch()->mExportedAbilities.size(), 5u);
}

// The trees are bound once, with a code each: a second binding or a short code list stops the program in every build.
TEST_F(PlayerAbilityTreesTest, TreesAreBoundOnceWithACodeEach)
{
    CPlayer* player = MakePlayer();
    // A death test runs its statement in a child process, so the failed binding leaves this
    // process and its player untouched. The expected text is a regular expression, hence the
    // escaped brackets in the second one.
    EXPECT_DEATH(player->BindAbilityTrees(&mTreeList, &mCodes), "check failed: mAbilityTrees == NULL");
    // Four trees with three codes.
    const std::vector<std::string> shortCodes(mCodes.begin(), mCodes.end() - 1);
    CPlayer* other = CPhysicalManager::GetSingleton()->CreatePlayer(L"other");
    EXPECT_DEATH(other->BindAbilityTrees(&mTreeList, &shortCodes),
                 "check failed: mAbiCodes->size\\(\\) == mAbilityTrees->size\\(\\)");
}

TEST_F(PlayerAbilityTreesTest, BuyingAnswersTheFirstFailingReason)
{
    CPlayer* player = MakePlayer();
    // The rows share one player and build on each other, so their order is part of the test. Bolt
    // is refused at player level 1, then at level 3 because spark is at 1 and not 2, then bought
    // twice once spark is raised, and finally refused at its maximum of 2. Where several reasons
    // hold at once, the row shows which is reported: the second row has no points either, yet
    // answers that relic is not for sale.
    const struct
    {
        const char* mWhat;
        std::function<void()> mPrepare;
        int mNode;
        int mExpected;
    } cases[] = {
        {"no skill points", [&] { player->mSkillPoints = 0; }, 0, CPlayer::BUY_NO_SKILL_POINTS},
        {"not for sale comes before points", [] {}, 3, CPlayer::BUY_NOT_FOR_SALE},
        {"player level too low", [&] { player->mSkillPoints = 5; }, 1, CPlayer::BUY_LEVEL_TOO_LOW},
        {"prerequisite owned below its level", [&] { player->mStats.SetBaseAspect(Aspects::level, 3.f); }, 1,
         CPlayer::BUY_PREREQUISITE},
        {"bought", [&] { player->AdvanceAbilityLevel(0, 0); }, 1, CPlayer::BUY_OK},
        {"second level", [] {}, 1, CPlayer::BUY_OK},
        {"max level before anything else", [&] { player->mSkillPoints = 0; }, 1, CPlayer::BUY_MAX_LEVEL},
        {"a node whose ability did not load",
         [&] {
             player->mSkillPoints = 3;
             mTrees[0]->mNodes[2].mAbility = nullptr;
         },
         2, CPlayer::BUY_NOT_FOR_SALE},
        {"outside the tree", [] {}, 9, CPlayer::BUY_NOT_FOR_SALE},
    };
    for (const auto& c : cases) {
        c.mPrepare();
        // Read after the preparation, which may itself change points or levels; only what the
        // purchase does may show up in the difference.
        const int points = player->mSkillPoints;
        const int level = Level(player, 0, c.mNode);
        EXPECT_EQ(player->TryBuyAbilityLevel(0, c.mNode), c.mExpected) << c.mWhat;
        const bool bought = c.mExpected == CPlayer::BUY_OK;
        // A purchase costs one point and adds one level; a refusal must leave both as they were.
        EXPECT_EQ(player->mSkillPoints, points - (bought ? 1 : 0)) << c.mWhat;
        EXPECT_EQ(Level(player, 0, c.mNode), level + (bought ? 1 : 0)) << c.mWhat;
    }
}

TEST_F(PlayerAbilityTreesTest, UnmetPrerequisitesAreListedWithTheirLevels)
{
    CPlayer* player = MakePlayer();
    // blaze needs spark 1 (owned) and bolt 1 (not owned).
    EXPECT_FALSE(player->CheckPreqs(0, mTrees[0]->mNodes[2].mReqs));
    // Met requirements are left out, so spark does not appear. With nothing unmet the brackets
    // remain but stay empty, as for spark, which has no requirements.
    EXPECT_EQ(player->GetUnboughtPrequisitivesString(0, 2), L" (Bolt [1])");
    EXPECT_EQ(player->GetUnboughtPrequisitivesString(0, 0), L" ()");
    EXPECT_TRUE(player->CheckPreqs(0, {}));
    // With a point in hand and no player level asked for, the missing bolt is the one reason left
    // to refuse blaze.
    player->mSkillPoints = 1;
    EXPECT_EQ(player->CanBuyAbilityLevel(0, 2), CPlayer::BUY_PREREQUISITE);
}

TEST_F(PlayerAbilityTreesTest, SharedKeySequenceHasOneActiveAbility)
{
    CPlayer* player = MakePlayer();
    // Advancing skips the buying rules: bolt gets its level although the player is at level 1,
    // spark is at 1 and there are no points.
    player->AdvanceAbilityLevel(0, 1);
    EXPECT_TRUE(Enabled(player, 0, 1));
    player->AdvanceAbilityLevel(0, 2);
    EXPECT_TRUE(Enabled(player, 0, 2));
    EXPECT_FALSE(Enabled(player, 0, 1)) << "the new one takes the sequence";
    // Choosing works in both directions: the earlier ability takes the sequence back and the later
    // one loses it.
    player->EnableTriggerInAbility(0, 1);
    EXPECT_TRUE(Enabled(player, 0, 1));
    EXPECT_FALSE(Enabled(player, 0, 2));
    // A node without the mark and indices outside the trees change nothing.
    player->EnableTriggerInAbility(0, 0);
    player->EnableTriggerInAbility(0, 9);
    player->EnableTriggerInAbility(-1, 0);
    player->AdvanceAbilityLevel(5, 0);
    EXPECT_TRUE(Enabled(player, 0, 1));
    EXPECT_TRUE(Enabled(player, 0, 0));
    // Spark, bolt and blaze; the call for tree 5 added nothing.
    EXPECT_EQ(player->GetAbilities().size(), 3u);
}

TEST_F(PlayerAbilityTreesTest, ExportedLevelsFeedExpressionsAndInjectedContexts)
{
    // A batch that has not been set up must answer look-ups with level 0 and no ability instead of
    // failing.
    CPinnedAbilityBatch before(nullptr);
    EXPECT_EQ(before.GetAbilityLevel("fire", "spark"), 0);
    EXPECT_EQ(before.GetAbility("fire", "spark"), nullptr);

    CPlayer* player = MakePlayer();
    CPinnedAbilityBatch* batch = player->GetPinnedAbilityBatch();
    ASSERT_EQ(batch->mExportedAbilities.size(), 5u);
    // The ability is known from the tree whether or not the player owns it; only the level tells
    // the difference.
    EXPECT_EQ(batch->GetAbility("ice", "shard"), Ability(4));
    EXPECT_EQ(batch->GetAbilityLevel("ice", "shard"), 0) << "not owned";

    // The names in the expression are export names. Spark at 1 and shard unowned give 1 * 10 + 0 =
    // 10; after one more level of each, 2 * 10 + 1 = 21.
    const CComputedValue calc("spark * 10 + shard");
    // The same context is used for both evaluations, so the second result shows that levels are
    // read from the batch at evaluation time and not stored in the context.
    Memory::RefCntPtr<CExecutionContext> context(CExecutionContext::Alloc(player, player, 1, batch));
    EXPECT_FLOAT_EQ(calc.Evaluate(context), 10.f);
    player->AdvanceAbilityLevel(1, 0);
    player->AdvanceAbilityLevel(0, 0);
    EXPECT_EQ(batch->GetAbilityLevel("ice", "shard"), 1) << "the first level shows at once";
    EXPECT_FLOAT_EQ(calc.Evaluate(context), 21.f) << "a bound expression reads the new levels";

    // The new context keeps caster, target and batch but carries the exported ability's level, 2
    // for spark, where the original was made with 1.
    Memory::RefCntPtr<CExecutionContext> injected(batch->MorphContext("fire", "spark", context));
    EXPECT_EQ(injected->GetCaster(), player);
    EXPECT_EQ(injected->GetPhysical(), player);
    EXPECT_EQ(injected->GetPinnedBatch(), batch);
    EXPECT_FLOAT_EQ(injected->mAspects[Aspects::level], 2.f);
}

TEST_F(PlayerAbilityTreesTest, CastsThroughThePlayersOwnPerformerReadExportedLevels)
{
    // The tagged effect drains mana at the level of the exported ability that injects it; the cast itself restores
    // ten per exported level.
    Read("export", "<effect tag=\"spark-drain\" type=\"drain-mana\"><amount calc=\"lvl\"/></effect>");
    CAbility* cast = Read("self", "<effect type=\"list\">"
                                  "<effect type=\"restore-mana\"><amount calc=\"10 * spark\"/></effect>"
                                  "<effect type=\"inject\"><tree value=\"fire\"/><code value=\"spark\"/>"
                                  "<name value=\"spark-drain\"/></effect></effect>");
    CPlayer* player = MakePlayer();
    // Leaves room above the highest mana expected here, 50 + 27 = 77, so that the maximum does not
    // cut the gain.
    player->mStats.SetBaseAspect(Aspects::maxmana, 200.f);
    SAbilityInstance instance;
    // The cast stays at level 1 while spark rises to 3, which tells the two levels apart. At spark
    // 3 the gain is 30 - 3 = 27; had the drain used the cast's own level, it would be 30 - 1 = 29.
    instance.mLevel = 1;
    instance.mAbility = cast;
    // The cast belongs to no tree, so it is handed to the performer directly and addressed by the
    // slot it returns.
    CAbilityPerformer* performer = player->GetAbilityPerformer();
    const int slot = performer->AddAbility(instance, -1);

    const struct
    {
        int mSparkLevel;
        float mGain;
    } cases[] = {{1, 10.f - 1.f}, {3, 30.f - 3.f}};
    for (const auto& c : cases) {
        // Levels are only added and carry over between the rows, so the rows must list them in
        // rising order.
        while (Level(player, 0, 0) < c.mSparkLevel)
            player->AdvanceAbilityLevel(0, 0);
        // Reset for each row, since the previous cast changed it.
        player->mStats.mMana = 50.f;
        // No cost, cast time or cooldown: performed at the call.
        ASSERT_EQ(performer->PerformAbility(slot, 1.f), CAbilityPerformer::RESULT_PERFORMED);
        EXPECT_FLOAT_EQ(player->mStats.mMana, 50.f + c.mGain) << "spark at level " << c.mSparkLevel;
    }
}

TEST_F(PlayerAbilityTreesTest, PairsSharingAHashKeepTheirOwnLevels)
{
    // Guards the premise: if the hash ever told these two pairs apart, the rest of the test would
    // no longer exercise a collision.
    ASSERT_EQ(CPinnedAbilityBatch::GetHash("a", "b"), CPinnedAbilityBatch::GetHash("b", "a"));
    CPlayer* player = MakePlayer();
    // Tree 3 is "b", whose single node is "a". Three levels there must not show up under tree "a",
    // node "b".
    player->AdvanceAbilityLevel(3, 0);
    player->AdvanceAbilityLevel(3, 0);
    player->AdvanceAbilityLevel(3, 0);
    CPinnedAbilityBatch* batch = player->GetPinnedAbilityBatch();
    EXPECT_EQ(batch->GetAbilityLevel("b", "a"), 3);
    EXPECT_EQ(batch->GetAbility("b", "a"), Ability(6));
    EXPECT_EQ(batch->GetAbilityLevel("a", "b"), 0);
    EXPECT_EQ(batch->GetAbility("a", "b"), Ability(5));
    // By the hash alone the first of the two in list order, tree "a", answers for both.
    const CPinnedAbilityBatch::SExportedAbility* first = batch->GetByHash(CPinnedAbilityBatch::GetHash("b", "a"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mTreeCode, "a");
    EXPECT_EQ(first->mAbility, Ability(5));
    EXPECT_EQ(batch->GetByHash(-12345), nullptr);
    EXPECT_EQ(CPinnedAbilityBatch(nullptr).GetByHash(first->mHash), nullptr) << "nothing before Init";
}

TEST_F(AbilityTreeCommandsTest, CommandsBuyForceAndChoose)
{
    CPlayer* player = MakePlayer();
    using TestSupport::RunLine;
    // These rows must leave the player unchanged, since the steps after the loop count on spark at
    // 1, bolt unowned and no points.
    const struct
    {
        const wchar_t* mLine;
        const wchar_t* mPrinted;
    } cases[] = {
        {L"buy-ability hero fire", L"usage: buy-ability id tree-code abi-code"},
        {L"buy-ability nobody fire spark", L"player nobody not found"},
        {L"buy-ability hero water spark", L"ability tree water not found in player hero"},
        {L"buy-ability hero fire nova", L"ability nova not found in player's hero tree fire"},
        {L"buy-ability hero fire spark", L"not enough skill points available"},
        {L"force-buy-ability hero fire", L"usage: force-buy-ability id tree-code abi-code [count]"},
        {L"force-buy-ability hero fire bolt 0", L""},
        {L"force-buy-ability hero fire bolt -2", L""},
        {L"set-active-ability 0 fire", L"Usage: set-active-ability player-number tree ability-id"},
        {L"set-active-ability 1 fire bolt", L"Invalid player number"},
        {L"set-active-ability x fire bolt", L"Invalid player number"},
        {L"set-active-ability 0 water bolt", L"Invalid tree name"},
        {L"set-active-ability 0 fire nova", L"Invalid ability id"},
    };
    for (const auto& c : cases) {
        const std::wstring printed = RunLine(c.mLine);
        // The output has to begin with the expected text. An empty text fits any output, so the
        // rows forcing 0 and -2 levels rest on the level check after the loop.
        EXPECT_EQ(printed.find(c.mPrinted), 0u)
            << StringUtils::NarrowBytes(printed) << " for " << StringUtils::NarrowBytes(c.mLine);
    }
    EXPECT_EQ(Level(player, 0, 1), 0);

    // Three levels added without points or rules, past the level and prerequisite checks; at its top level
    // buying then says nothing.
    EXPECT_EQ(RunLine(L"force-buy-ability hero fire bolt 3"), L"");
    // Forcing also passes the maximum, which is 2 for bolt.
    EXPECT_EQ(Level(player, 0, 1), 3);
    // One point each for the spark and blaze purchases below. The refused purchase of bolt must
    // cost nothing, or the count after buying spark would not be 1.
    player->mSkillPoints = 2;
    EXPECT_EQ(RunLine(L"buy-ability hero fire bolt"), L"");
    // A count that is not a number adds a single level: spark goes from 1 to 2.
    EXPECT_EQ(RunLine(L"force-buy-ability hero fire spark junk"), L"");
    EXPECT_EQ(Level(player, 0, 0), 2);
    EXPECT_EQ(RunLine(L"buy-ability hero fire spark"), L"ability bought!");
    EXPECT_EQ(player->mSkillPoints, 1);
    EXPECT_EQ(RunLine(L"buy-ability hero fire blaze"), L"ability bought!");
    // Buying blaze takes the shared sequence "ab" from bolt, just as advancing it does; the
    // command then hands it back.
    EXPECT_FALSE(Enabled(player, 0, 1));
    EXPECT_EQ(RunLine(L"set-active-ability 0 fire bolt"), L"");
    EXPECT_TRUE(Enabled(player, 0, 1));
    EXPECT_FALSE(Enabled(player, 0, 2));

    // Lists exported abilities in tree order by ability name, unowned ones with 0. Spark had 1
    // from the start, one forced and one bought, so 3; bolt is missing because it is not exported.
    EXPECT_EQ(RunLine(L"get-pinned-abis"), L"Spark - 3|Blaze - 1|Shard - 0|Ab - 0|Ba - 0");
}

} // namespace
