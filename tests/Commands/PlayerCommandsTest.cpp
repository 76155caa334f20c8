// The player and actor commands: each line's words against what it does and what it prints.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/PhysicalCategory.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Types player and actor commands at the console and compares what each prints, and what it does
// to the game objects, with a table. SetUp readies the game and the commands, the test creates a
// player, an actor and a plain physical in the shared CPhysicalManager, and TearDown clears it.
// The rows work on the same objects in table order, so a row starts from what earlier rows left:
// adding 3 and then -5 skill points gives -2, and slot 0 holds the heal when the default attack is
// cast.
class PlayerCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        RegisterLogicCommands();
        mPhysicals = CPhysicalManager::GetSingleton();
    }
    // The manager is a singleton that outlives the fixture, and a leftover physical would upset
    // the expected count of 3 CPhysical instances.
    void TearDown() override { mPhysicals->Clear(true); }

    CPhysicalManager* mPhysicals = nullptr;
};

TEST_F(PlayerCommandsTest, WordsGiveTheirCallOrTheirMessage)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string strike = dir + "/strike.xml";
    // The file says trigger "a", but the last word of the set-ability line takes its place: the
    // check expects "ab".
    TestSupport::WriteFile(strike, "<root type=\"ability\" class=\"melee\"><name>Strike</name><trigger>a</trigger>"
                                   "<manacost value=\"5\"/><range value=\"1\"/><width value=\"90\"/></root>");
    const std::string heal = dir + "/heal.xml";
    // The cooldown of 9 makes the cast visible: right after it, more than 8 must be left in slot
    // 0.
    TestSupport::WriteFile(heal, "<root type=\"ability\" class=\"self\"><name>Heal</name><cooldown value=\"9\"/>"
                                 "</root>");
    const std::wstring wideStrike(strike.begin(), strike.end()), wideHeal(heal.begin(), heal.end());

    // The three targets differ in kind: the rock is no actor, so get-aspect refuses it; the wolf
    // is an actor but no player, so add-skill-points and set-ability refuse it.
    CPlayer* player = mPhysicals->Create<CPlayer>(L"player0");
    player->SetCategory(PHYSICAL_PLAYER);
    player->mStats.SetBaseAspect(Aspects::maxmana, 100.f);
    player->mStats.mMana = 100.f;
    CActor* wolf = mPhysicals->Create<CActor>(L"wolf");
    wolf->mStats.SetBaseAspect(Aspects::speed, 2.5f);
    mPhysicals->CreatePhysical(L"rock");
    CAbilityPerformer* performer = player->GetAbilityPerformer();

    const struct
    {
        std::wstring mLine;
        // What the console shows (a part of it); empty for a silent line.
        std::wstring mPrinted;
        // Called for every row, once its line has run. Calling an empty std::function throws, so a
        // row with nothing to check still needs an empty lambda.
        std::function<void()> mCheck;
    } cases[] = {
        {L"get-aspect wolf speed", L"speed current value: 2.500000", [] {}},
        {L"get-base-aspect wolf speed", L"speed base value: 2.500000", [] {}},
        {L"get-aspect wolf", L"usage: get-aspect id aspect", [] {}},
        {L"get-aspect rock speed", L"actor rock not found", [] {}},
        {L"get-aspect wolf pace", L"unrecognised aspect: pace", [] {}},
        {L"get-aspect wolf pace", L"Available aspects: level,", [] {}},
        {L"set-aspect wolf strength 12.5", L"", [&] { EXPECT_FLOAT_EQ(wolf->mStats.mBase[Aspects::strength], 12.5f); }},
        {L"set-aspect wolf strength lots", L"failed to parse value: lots",
         [&] { EXPECT_FLOAT_EQ(wolf->mStats.mBase[Aspects::strength], 12.5f); }},
        {L"set-aspect wolf strength", L"usage: set-aspect id aspect value", [] {}},
        {L"add-skill-points player0 3", L"", [&] { EXPECT_EQ(player->mSkillPoints, 3); }},
        {L"add-skill-points player0 -5", L"", [&] { EXPECT_EQ(player->mSkillPoints, -2); }},
        {L"add-skill-points player0 many", L"failed to parse many as integer",
         [&] { EXPECT_EQ(player->mSkillPoints, -2); }},
        {L"add-skill-points wolf 3", L"player wolf not found", [] {}},
        {L"add-skill-points player0", L"usage: add-skill-points id amount", [] {}},
        {L"set-ability player0 " + wideStrike + L" ab", L"",
         [&] {
             // A failed ASSERT returns from this lambda alone, not from the test; it keeps the
             // index below off an empty list.
             ASSERT_EQ(player->GetAbilities().size(), 1u);
             EXPECT_EQ(player->GetAbilities()[0].mAbility->GetTrigger(), "ab");
             EXPECT_EQ(player->GetAbilities()[0].mLevel, 1);
         }},
        {L"set-ability player0 " + wideHeal + L" ab", L"",
         [&] {
             ASSERT_EQ(player->GetAbilities().size(), 1u) << "the same trigger swaps";
             EXPECT_EQ(player->GetAbilities()[0].mAbility->GetName(), L"Heal");
         }},
        {L"set-ability player0 " + wideStrike + L" c", L"", [&] { EXPECT_EQ(player->GetAbilities().size(), 2u); }},
        {L"set-ability player0 data/no/such.xml c", L"ability data/no/such.xml not found", [] {}},
        {L"set-ability wolf " + wideStrike + L" c", L"player wolf not found", [] {}},
        {L"set-ability player0 " + wideStrike, L"usage: set-ability id ability.xml trigger", [] {}},
        {L"do-default-attack player0", L"",
         [&] { EXPECT_GT(performer->GetSlotData(0)->mCooldownLeft, 8.f) << "slot 0, the heal, was cast"; }},
        {L"randomize-default-attack player0", L"", [] {}},
        {L"do-default-attack", L"usage: do-default-attack physical", [] {}},
        {L"randomize-default-attack", L"usage: randomize-default-attack physical", [] {}},
        {L"do-default-attack nobody", L"physical nobody not found", [] {}},
        {L"randomize-default-attack rock", L"physical rock is not an actor", [] {}},
        {L"god-mode off", L"immortality lost", [&] { EXPECT_FALSE(player->IsGodMode()); }},
        {L"god-mode OFF", L"immortality acquired", [&] { EXPECT_TRUE(player->IsGodMode()); }},
        {L"god-mode off", L"immortality lost", [] {}},
        {L"god-mode", L"usage: god-mode [on|off]", [&] { EXPECT_TRUE(player->IsGodMode()); }},
        {L"display-effect-debug-data", L"Total CPhysical instances: 3", [] {}},
        {L"display-abilities", L"usage: display-abilities id", [] {}},
        {L"display-abilities rock", L"player rock not found", [] {}},
        {L"display-abilities player0", L"", [] {}},
    };
    // The god-mode lines name no id, yet their checks read this player. Among their rows just the
    // exact word "off" ends the mode: "OFF" turns it on, and so does a missing word, after the
    // usage line.
    CPlayerManager::GetSingleton()->RegisterPlayer(player, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mLine.begin(), c.mLine.end()));
        // Each capture has to be ended before the next row starts one, as gtest allows a single
        // stderr capture at a time. The captured text is dropped.
        testing::internal::CaptureStderr();
        const std::wstring printed = TestSupport::RunLine(c.mLine);
        testing::internal::GetCapturedStderr();
        // A silent line needs the exact comparison: find() with an empty text succeeds at position
        // 0 whatever was printed.
        if (c.mPrinted.empty())
            EXPECT_EQ(printed, L"");
        else
            EXPECT_NE(printed.find(c.mPrinted), std::wstring::npos) << std::string(printed.begin(), printed.end());
        c.mCheck();
    }
    // Done before TearDown clears the physicals, so that the player manager is not left with a
    // pointer to a removed player.
    CPlayerManager::GetSingleton()->UnregisterPlayer(player);
}

} // namespace
