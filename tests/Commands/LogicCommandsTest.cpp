// The physical commands of the logic table: each line's words against what it does and what it prints.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Map/PhysicalCategory.h"
#include "TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the console commands that create, move, kill and remove objects, and checks the outcome
// in the object manager as well as in the printed text. The fixture prepares the headless game and
// the command table; Run sends a line, and Find and Last fetch the object it should have touched.
// One test walks a table of lines over a shared set of objects, so a row depends on those before
// it. The other destroys an object while a pass over the registry is open and shows when it is
// really gone.
const std::wstring WOLF = L"tests/fixtures/Logic/templates/wolf.xml";

// The pointers are borrowed from singletons: gtest builds a new fixture for each test, but the
// objects a test creates are not removed along with it.
class LogicCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        mConsole = CConsole::GetSingleton();
        RegisterLogicCommands();
        mPhysicals = CPhysicalManager::GetSingleton();
    }

    std::wstring Run(const std::wstring& line) { return TestSupport::RunLine(line); }

    // Gives null when no object has the id, which the rows use as proof that an object was refused
    // or removed.
    CPhysical* Find(const std::wstring& id) { return mPhysicals->GetPhysicalById(id); }
    // Reaches objects spawned without an id, relying on the manager adding new ones at the end of
    // its list. The list must not be empty.
    CPhysical* Last() { return mPhysicals->GetPhysicals().back(); }

    CConsole* mConsole = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
};

TEST_F(LogicCommandsTest, WordsGiveTheirCallOrTheirMessage)
{
    // A plain object, neither enemy nor actor: the later rows need it for "enemy box not found"
    // and "actor box not found".
    mPhysicals->CreatePhysical(L"box");
    // Set by the row that spawns under a taken id; the refused spawns after it compare against
    // this number to show that nothing was created.
    size_t count = 0;
    // A row that expects no change checks the value an earlier row set: "box npc" must leave the
    // category at 4, and "box 7", with one coordinate short, must leave the position at (3.5, 4).
    const struct
    {
        // Bad numbers are not treated alike: "set-physical-position box x 2" reads x as 0 and
        // moves the box to (0, 2), while "spawn-physical-rot" with "four" prints its usage and
        // creates nothing.
        std::wstring mLine;
        // What the console shows (a part of it); empty for a silent line.
        std::wstring mPrinted;
        std::function<void()> mCheck;
    } cases[] = {
        {L"set-physical-category box monster", L"", [&] { EXPECT_EQ(Find(L"box")->GetCategory(), 4); }},
        {L"set-physical-category box npc", L"", [&] { EXPECT_EQ(Find(L"box")->GetCategory(), 4); }},
        {L"set-physical-category box", L"", [&] { EXPECT_EQ(Find(L"box")->GetCategory(), 4); }},
        {L"set-physical-position box 3.5 4", L"",
         [&] { EXPECT_EQ(Find(L"box")->GetPosition(), Vector2<float>(3.5f, 4.f)); }},
        {L"set-physical-position box 7", L"",
         [&] { EXPECT_EQ(Find(L"box")->GetPosition(), Vector2<float>(3.5f, 4.f)); }},
        {L"set-physical-position nobody 1 1", L"", [] {}},
        {L"set-physical-position box x 2", L"",
         [&] { EXPECT_EQ(Find(L"box")->GetPosition(), Vector2<float>(0.f, 2.f)); }},
        {L"set-physical-velocity box 1 -2", L"",
         [&] { EXPECT_EQ(Find(L"box")->GetVelocity(), Vector2<float>(1.f, -2.f)); }},
        {L"spawn-physical-rot " + WOLF + L" boss1 12.5 7 90", L"",
         [&] {
             // The cast gives null for an object of another class, so this also shows that the
             // template made an enemy.
             auto* boss = dynamic_cast<CEnemy*>(Find(L"boss1"));
             ASSERT_NE(boss, nullptr);
             EXPECT_EQ(boss->GetPosition(), Vector2<float>(12.5f, 7.f));
             EXPECT_EQ(boss->GetRotation(), 90);
         }},
        {L"spawn-physical-rot " + WOLF + L" 3 4 0", L"",
         [&] {
             // Three words after the scheme are x, y and rotation, so 3 is not taken for an id;
             // with four words the first is the id.
             EXPECT_TRUE(Last()->GetUniqueId().empty());
             EXPECT_EQ(Last()->GetPosition(), Vector2<float>(3.f, 4.f));
         }},
        {L"spawn-physical " + WOLF + L" 5 6", L"", [&] { EXPECT_EQ(Last()->GetPosition(), Vector2<float>(5.f, 6.f)); }},
        {L"spawn-physical " + WOLF + L" w2", L"",
         [&] { EXPECT_EQ(Find(L"w2")->GetPosition(), Vector2<float>(0.f, 0.f)); }},
        // A second object under a taken id gets another; the first keeps its name.
        {L"spawn-physical-rot " + WOLF + L" boss1 1 1 0", L"",
         [&] {
             // The newcomer was asked for at (1, 1), so finding "boss1" still at (12.5, 7) shows
             // that the name stayed with the first object.
             EXPECT_NE(Last()->GetUniqueId(), L"boss1");
             EXPECT_EQ(Find(L"boss1")->GetPosition(), Vector2<float>(12.5f, 7.f));
             count = mPhysicals->GetPhysicals().size();
         }},
        {L"spawn-physical " + WOLF, L"usage: spawn-physical scheme [id]|usage: spawn-physical scheme [x y]",
         [&] { EXPECT_EQ(mPhysicals->GetPhysicals().size(), count); }},
        {L"spawn-physical-rot " + WOLF + L" 3 four 0", L"usage: spawn-physical-rot scheme [id] x y rot",
         [&] { EXPECT_EQ(mPhysicals->GetPhysicals().size(), count); }},
        {L"spawn-physical-rot " + WOLF + L" a 3 4 quarter", L"usage: spawn-physical-rot scheme [id] x y rot",
         [&] { EXPECT_EQ(Find(L"a"), nullptr); }},
        {L"spawn-physical-rot data/no/such.xml 1 2 3", L"Couldn't find template data/no/such.xml.",
         [&] { EXPECT_EQ(mPhysicals->GetPhysicals().size(), count); }},
        {L"spawn-raw-physical crate", L"", [&] { EXPECT_NE(Find(L"crate"), nullptr); }},
        {L"set-ai-scheme box wanderer", L"enemy box not found", [] {}},
        {L"set-ai-scheme boss1 nope", L"scheme nope not found", [] {}},
        {L"set-ai-scheme boss1", L"usage: set-ai-scheme id scheme", [] {}},
        {L"set-ai-scheme boss1 wanderer", L"",
         [&] {
             auto* boss = dynamic_cast<CEnemy*>(Find(L"boss1"));
             // Without this, two null pointers would compare equal below and an unknown scheme
             // would pass.
             ASSERT_NE(boss->GetAI()->GetScheme(), nullptr);
             EXPECT_EQ(boss->GetAI()->GetScheme(), CAISchemeManager::GetSingleton()->GetScheme(L"wanderer"));
         }},
        {L"kill-actor", L"usage: kill-actor id", [] {}},
        {L"kill-actor box", L"actor box not found", [] {}},
        {L"kill-actor boss1", L"", [&] { EXPECT_TRUE(Find(L"boss1")->IsDead()); }},
        {L"kill-all", L"usage: kill-all filter", [] {}},
        {L"kill-all nothing-known", L"", [&] { EXPECT_FALSE(Find(L"w2")->IsDead()); }},
        {L"kill-all lair,monster", L"",
         [&] {
             // Checked both ways: objects with the monster bit must be dead and the others must
             // still be alive.
             for (CPhysical* physical : mPhysicals->GetPhysicals())
                 EXPECT_EQ(physical->IsDead(), (physical->GetCategory() & PHYSICAL_MONSTER) != 0);
         }},
        {L"destroy-physical", L"usage: destroy-physical [physicalId]", [] {}},
        {L"destroy-physical box", L"", [&] { EXPECT_EQ(Find(L"box"), nullptr); }},
        {L"clear-physicals", L"",
         [&] {
             // Clearing only marks the objects, so they are still listed here. An empty list would
             // also let the loop below pass without checking anything.
             EXPECT_FALSE(mPhysicals->GetPhysicals().empty());
             for (CPhysical* physical : mPhysicals->GetPhysicals())
                 EXPECT_TRUE(physical->IsMarkedForDelete());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mLine.begin(), c.mLine.end()));
        const std::wstring printed = Run(c.mLine);
        // Silent rows need a comparison of their own, because searching for an empty string
        // succeeds in any text.
        if (c.mPrinted.empty())
            EXPECT_EQ(printed, L"");
        else
            EXPECT_NE(printed.find(c.mPrinted), std::wstring::npos) << std::string(printed.begin(), printed.end());
        c.mCheck();
    }
}

// Outside a pass "destroy-physical" removes the object at once, as the table above shows; here the
// removal has to wait.
TEST_F(LogicCommandsTest, DestroyingDuringTheWorldsStepOnlyMarks)
{
    Run(L"spawn-raw-physical crate");
    CPhysical* crate = Find(L"crate");
    ASSERT_NE(crate, nullptr);
    {
        // The pass lasts until the end of this block, so the command runs as if called in the
        // middle of the world's step.
        CPhysicalRegistry::SPass pass(mPhysicals->GetRegistry());
        Run(L"destroy-physical crate");
        // The same object must still be found, since code walking the registry may hold a pointer
        // to it.
        EXPECT_EQ(Find(L"crate"), crate);
        EXPECT_TRUE(crate->IsMarkedForDelete());
    }
    // Called after the pass has closed, this step drops the marked object. From here on the
    // pointer in crate must not be followed.
    mPhysicals->FrameStarted(0.025f);
    EXPECT_EQ(Find(L"crate"), nullptr);
}

} // namespace
