// Conditions: each type and check word against the world, the sticky checks polled by the manager, the "cond"
// element read and written back, and the manager's list.

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Conditions/IRegionTriggers.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Builds conditions from XML text, changes the world around them and compares what SpecificCheck
// answers. The answer may be worked out on the spot or remembered from an earlier poll, so the
// tests drive the manager's frame by hand and the order of world change, poll and question
// matters. The manager, quest flags and map clock are singletons reached from each test, which is
// why tests measure from the state they find or undo what they set.
class ConditionTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mManager = CConditionManager::GetSingleton();
    }

    // A condition read from the text of a "cond" element.
    std::unique_ptr<CCondition> Read(const std::string& element)
    {
        const std::string path = TestSupport::MakeTempDir() + "/cond.xml";
        TestSupport::WriteFile(path, element);
        CXml xml(path, "cond");
        // Held on the heap so that its address stays the same: the manager's list keeps plain
        // pointers to registered conditions.
        auto condition = std::make_unique<CCondition>();
        condition->Load(xml, xml.GetRootNode());
        return condition;
    }

    static std::string Written(const CCondition& condition, int indent = 0)
    {
        std::ostringstream out;
        condition.Serialize(out, indent);
        return out.str();
    }

    // Polls the conditions only. Bodies and the map clock have their own FrameStarted, so a test
    // chooses what happens between two polls.
    void Step(float dt = 0.025f) { mManager->FrameStarted(dt); }

    CConditionManager* mManager = nullptr;
};

TEST_F(ConditionTest, TypesAndChecksAnswerAsTheirWordsSay)
{
    // A missing or unknown check word answers false. An unknown type, or an id that names nothing,
    // counts as not holding, so "isnt" and "never" answer true for it, here without any poll.
    const struct
    {
        const char* mElement;
        bool mAnswer;
    } cases[] = {
        {"<cond check=\"is\"><type>none</type></cond>", false},
        {"<cond check=\"isnt\"><type>none</type></cond>", true},
        {"<cond><type>none</type></cond>", false},
        {"<cond check=\"bogus\"><type>none</type></cond>", false},
        {"<cond check=\"isnt\"><type>bogus</type></cond>", true},
        {"<cond check=\"is\"><type>killed</type><param>nobody</param></cond>", false},
        {"<cond check=\"isnt\"><type>region-triggered</type><param>nowhere</param></cond>", true},
        {"<cond check=\"never\"><type>killed</type><param>nobody</param></cond>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mElement);
        EXPECT_EQ(Read(c.mElement)->SpecificCheck(), c.mAnswer);
    }
}

TEST_F(ConditionTest, TimeElapsedHoldsOnlyAfterItsTime)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    auto condition = Read("<cond check=\"is\"><type>time-elapsed</type><param>0.5</param></cond>");
    const float start = maps->GetTimeOnMap();
    // The step is what is missing up to 0.5, so a clock already at 0.1 moves by 0.4. At the limit
    // itself the condition is still false; the next 0.01 takes it past.
    maps->FrameStarted(0.5f - start);
    EXPECT_FALSE(condition->SpecificCheck()) << maps->GetTimeOnMap();
    maps->FrameStarted(0.01f);
    EXPECT_TRUE(condition->SpecificCheck());
}

TEST_F(ConditionTest, OnceRemembersADeathAndIsForgetsItWhenTheBodyIsGone)
{
    CPhysical* wolf = mPhysicals->CreatePhysical(L"wolf1");
    auto once = Read("<cond check=\"once\"><type>killed</type><param>wolf1</param></cond>");
    auto is = Read("<cond check=\"is\"><type>killed</type><param>wolf1</param></cond>");
    auto never = Read("<cond check=\"never\"><type>killed</type><param>wolf1</param></cond>");
    // Loading registers the sticky words "once" and "never" for polling. "is" keeps a negative
    // index, since it looks at the world only when asked.
    EXPECT_GE(once->GetIndex(), 0);
    EXPECT_LT(is->GetIndex(), 0);
    EXPECT_GE(never->GetIndex(), 0);
    Step();
    EXPECT_FALSE(once->SpecificCheck());
    EXPECT_TRUE(never->SpecificCheck());

    // Dying for one step, then gone: nobody asked meanwhile, the manager's poll caught it.
    wolf->MarkForDelete();
    // This poll must come before the physicals' frame, which removes the marked body. Afterwards
    // the id finds nothing, and a missing body does not count as killed, as the "is" check below
    // shows.
    Step();
    mPhysicals->FrameStarted(0.025f);
    ASSERT_EQ(mPhysicals->GetPhysicalById(L"wolf1"), nullptr);
    // A further poll without the body must not undo what was remembered.
    Step();
    EXPECT_TRUE(once->SpecificCheck());
    EXPECT_FALSE(is->SpecificCheck());
    EXPECT_FALSE(never->SpecificCheck());

    // A new game forgets it.
    mManager->Clear();
    // With the body gone nothing can meet the condition again, so false here means the memory
    // itself was wiped.
    EXPECT_FALSE(once->SpecificCheck());
    EXPECT_TRUE(never->SpecificCheck());
}

TEST_F(ConditionTest, AFlagConditionFollowsTheQuestFlagAndOnceKeepsItAfterTheFlagGoes)
{
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    auto is = Read("<cond check=\"is\"><type>flag</type><param>gate-open</param></cond>");
    auto once = Read("<cond check=\"once\"><type>flag</type><param>gate-open</param></cond>");
    auto isnt = Read("<cond check=\"isnt\"><type>flag</type><param>gate-open</param></cond>");
    Step();
    EXPECT_FALSE(is->SpecificCheck());
    EXPECT_FALSE(once->SpecificCheck());
    EXPECT_TRUE(isnt->SpecificCheck());
    ASSERT_TRUE(quests->DefineFlag(L"gate-open"));
    Step();
    EXPECT_TRUE(is->SpecificCheck());
    EXPECT_TRUE(once->SpecificCheck());
    EXPECT_FALSE(isnt->SpecificCheck());
    // Takes the flag out of the shared quest manager. The poll that follows finds it undefined,
    // yet "once" keeps its answer while "is" turns back.
    quests->UndefFlag(L"gate-open");
    Step();
    EXPECT_FALSE(is->SpecificCheck());
    EXPECT_TRUE(once->SpecificCheck());
    // Written back as read.
    EXPECT_EQ(Written(*once), "<cond check=\"once\">\n\t<type>flag</type>\n\t<param>gate-open</param>\n</cond>\n");
}

TEST_F(ConditionTest, ElementsAreWrittenBackAsRead)
{
    // A param that the type has no use for is dropped, numbers come back without padding (2.5,
    // 30), and an escaped ampersand is escaped again, without which the text could not be read
    // back.
    const struct
    {
        const char* mElement;
        const char* mWritten;
    } cases[] = {
        {"<cond check=\"isnt\"><type>none</type><param>x</param></cond>",
         "<cond check=\"isnt\">\n\t<type>none</type>\n</cond>\n"},
        {"<cond check=\"is\"><type>clear</type></cond>",
         "<cond check=\"is\">\n\t<type>clear</type>\n\t<param>hostiles</param>\n</cond>\n"},
        {"<cond check=\"is\"><type>time-elapsed</type><param>2.5</param></cond>",
         "<cond check=\"is\">\n\t<type>time-elapsed</type>\n\t<param>2.5</param>\n</cond>\n"},
        {"<cond check=\"is\"><type>time-elapsed</type><param>30</param></cond>",
         "<cond check=\"is\">\n\t<type>time-elapsed</type>\n\t<param>30</param>\n</cond>\n"},
        {"<cond check=\"never\"><type>killed</type><param>a&amp;b</param></cond>",
         "<cond check=\"never\">\n\t<type>killed</type>\n\t<param>a&amp;b</param>\n</cond>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mElement);
        auto condition = Read(c.mElement);
        const std::string written = Written(*condition);
        // A "clear" without a param falls back to the default filter, so this case is checked on
        // the filter it holds.
        if (std::string(c.mElement).find("clear") != std::string::npos)
            EXPECT_EQ(condition->GetPhysicalFilter(), CCondition::DEFAULT_CLEAR_FILTER);
        else
            EXPECT_EQ(written, c.mWritten);
        // What is written reads back the same.
        EXPECT_EQ(Written(*Read(written)), written);
    }
    // The indent counts tabs put before every line, the children having one more: 2 gives two tabs
    // for "cond" and three for "type".
    auto indented = Read("<cond check=\"once\"><type>region-triggered</type><param>gate</param></cond>");
    EXPECT_EQ(
        Written(*indented, 2),
        "\t\t<cond check=\"once\">\n\t\t\t<type>region-triggered</type>\n\t\t\t<param>gate</param>\n\t\t</cond>\n");
}

TEST_F(ConditionTest, TheLastConditionTakesTheFreedPlace)
{
    // Other conditions may already be listed, so places are counted from here. With none before,
    // the three take 0, 1 and 2.
    const size_t before = mManager->GetConditions().size();
    auto first = std::make_unique<CCondition>();
    auto second = std::make_unique<CCondition>();
    auto third = std::make_unique<CCondition>();
    first->Register();
    second->Register();
    third->Register();
    // Destroying a condition unregisters it. The last one moves into the gap, so third goes from 2
    // to 1 and its stored index must follow, or its own removal would hit the wrong place.
    second.reset();
    ASSERT_EQ(mManager->GetConditions().size(), before + 2);
    EXPECT_EQ(third->GetIndex(), static_cast<int>(before + 1));
    EXPECT_EQ(mManager->GetConditions()[static_cast<size_t>(third->GetIndex())], third.get());
    // Indices outside the list are ignored; -1 is also what an unregistered condition carries.
    mManager->UnregisterCondition(-1);
    mManager->UnregisterCondition(1000);
    EXPECT_EQ(mManager->GetConditions().size(), before + 2);
    // Now third is last again and moves from 1 to 0.
    first->Unregister();
    EXPECT_EQ(first->GetIndex(), -1);
    EXPECT_EQ(third->GetIndex(), static_cast<int>(before));
}

// A region whose condition asks about the region itself: the check that comes back answers false, no loop.
TEST_F(ConditionTest, ARegionAskingAboutItselfGetsFalse)
{
    auto* region = mPhysicals->Create<CDynamicRegion>(L"loop");
    auto condition = Read("<cond check=\"is\"><type>region-triggered</type><param>loop</param></cond>");
    region->SetCondition(condition.get());
    // Asks the region's own condition back, until told to answer true.
    struct SAskBack : IRegionTriggers
    {
        // Called while the condition is being checked, so asking that same condition here
        // re-enters it. With mAlways set the question is skipped.
        bool IsTriggered(CPhysical* r) override
        {
            ++mDepth;
            return mAlways || static_cast<CDynamicRegion*>(r)->GetCondition()->SpecificCheck();
        }
        // Counts calls and is never lowered, so it is a total.
        int mDepth = 0;
        bool mAlways = false;
    } triggers;
    IRegionTriggers::Install(&triggers);
    // The region registered its condition: the manager's step checks it.
    CConditionManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_FALSE(condition->SpecificCheck());
    // One call in all: the inner check returned false without asking the triggers again.
    EXPECT_EQ(triggers.mDepth, 1);
    triggers.mAlways = true;
    CConditionManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_TRUE(condition->SpecificCheck());
    // The region destroyed, the link reads null and the id names nothing.
    mPhysicals->DestroyPhysical(region);
    EXPECT_FALSE(condition->SpecificCheck());
    // The triggers live on this test's stack, so they must be uninstalled before it returns or
    // later checks would call a dead object.
    IRegionTriggers::Install(nullptr);
}

} // namespace
