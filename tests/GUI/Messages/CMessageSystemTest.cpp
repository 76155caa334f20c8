// The on-screen messages: when lines show, rise, fade and go, the queue of lines, floating messages over objects,
// the formatting variants and clearing. Steps are driven by hand with the game's fixed step.

#include "CGameOptions.h"
#include "Commands/MessageCommand.h"
#include "GUI/CHud.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CPhysical.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

namespace {

CMessageSystem* Messages()
{
    return CMessageSystem::GetSingleton();
}

GUI::CTextArea* Area(const std::string& name)
{
    return dynamic_cast<GUI::CTextArea*>(GUI::CRoot::GetSingleton()->FindObject(name));
}

// Steps the system until the predicate holds (at most limit seconds); answers the time it took.
template <typename Predicate> float StepUntil(CMessageSystem* messages, Predicate done, float limit = 10.f)
{
    float time = 0.f;
    while (!done() && time < limit) {
        messages->FrameStarted(TestSupport::STEP);
        time += TestSupport::STEP;
    }
    return time;
}

} // namespace

using MessageSystem = TestSupport::EngineTest;

TEST_F(MessageSystem, LineRisesFadesAndGoesOnTime)
{
    CMessageSystem* messages = Messages();
    // Lines take the message font of the locale.
    CLocalizator::GetSingleton()->LoadLanguage("en");
    messages->AddMessage(L"Level up!");
    GUI::CTextArea* area = Area("0msg");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetText(), L"Level up!");
    EXPECT_TRUE(area->GetVisible());
    // Placed before its font is applied: 40 less half the default character size (30), 8 down, 45 × 100 percent.
    EXPECT_FLOAT_EQ(area->GetPosition(GUI::UNIT_PERCENT).x, 0.25f);
    EXPECT_FLOAT_EQ(area->GetPosition(GUI::UNIT_PERCENT).y, 0.08f);
    EXPECT_FLOAT_EQ(area->GetSize(GUI::UNIT_PERCENT).x, 0.45f);
    EXPECT_FLOAT_EQ(area->GetSize(GUI::UNIT_PERCENT).y, 1.f);
    EXPECT_EQ(area->GetSFString()->getCharacterSize(), 22u);
    // White, as the area's text comes, with nothing drawn round it.
    EXPECT_EQ(area->GetSFString()->getFillColor(), sf::Color::White);
    EXPECT_FLOAT_EQ(area->GetSFString()->getOutlineThickness(), 0.f);
    ASSERT_EQ(messages->mMessages.size(), 1u);
    EXPECT_FLOAT_EQ(messages->mMessages.front()->mLife, 3.9f);
    EXPECT_FLOAT_EQ(messages->mMessages.front()->mFade, 0.9f);
    EXPECT_FLOAT_EQ(messages->mMessages.front()->mRise, 2.8f);

    // Fully opaque for about 2.1 s, then fading.
    const float opaque = StepUntil(messages, [&] { return area->GetSFString()->getFillColor().a < 255; });
    EXPECT_NEAR(opaque, 2.1f, 0.05f);
    // Half-way through the fade: alpha 127.5 times the life left, the colour still white.
    const float half = StepUntil(messages, [&] { return messages->mMessages.front()->mLife < 1.f; });
    const sf::Color fading = area->GetSFString()->getFillColor();
    EXPECT_EQ(fading.r, 255);
    EXPECT_EQ(fading.g, 255);
    EXPECT_EQ(fading.b, 255);
    EXPECT_NEAR(fading.a, 127.5f * messages->mMessages.front()->mLife, 1.f);
    EXPECT_FLOAT_EQ(area->GetSFString()->getOutlineThickness(), 0.f);
    // Gone about 4.1 s after it showed, having risen to the top of the screen and waited there (a rise of 11.6
    // percent would cut it at the edge).
    float lastY = 0.f;
    const float gone = opaque + half + StepUntil(messages, [&] {
                           if (Area("0msg"))
                               lastY = Area("0msg")->GetPosition(GUI::UNIT_PERCENT).y;
                           return Area("0msg") == nullptr;
                       });
    EXPECT_NEAR(gone, 4.15f, 0.06f);
    EXPECT_NEAR(lastY, 0.005f, 0.001f);
    EXPECT_TRUE(messages->mMessages.empty());
}

TEST_F(MessageSystem, ALongLineLivesAndFadesAsAShortOne)
{
    CMessageSystem* messages = Messages();
    CLocalizator::GetSingleton()->LoadLanguage("en");
    // A line of three rows gets no more time than "Level up!": opaque for about 2.1 s, gone about 4.1 s after it
    // showed.
    const std::wstring line = L"Well walked. Now break the crate beyond the door: face it and type a fire arrow with "
                              L"your ability keys, the first then the second.";
    messages->AddMessage(line.c_str());
    ASSERT_NE(Area("0msg"), nullptr);
    EXPECT_FLOAT_EQ(messages->mMessages.front()->mLife, 3.9f);
    const float opaque = StepUntil(messages, [] { return Area("0msg")->GetSFString()->getFillColor().a < 255; });
    EXPECT_NEAR(opaque, 2.1f, 0.05f);
    const float gone = opaque + StepUntil(messages, [] { return Area("0msg") == nullptr; });
    EXPECT_NEAR(gone, 4.15f, 0.06f);
}

// A region of a map says its line at every step a player stands in it: the line shows once, and again only once it
// has gone. Lines added as they come (two level-ups' skill points) all show.
TEST_F(MessageSystem, ALineStillUpOrWaitingIsNotAddedOnceAgain)
{
    CMessageSystem* messages = Messages();
    messages->AddMessageOnce(L"goal");
    messages->AddMessageOnce(L"other");
    for (int step = 0; step < 40; ++step) {
        messages->AddMessageOnce(L"goal");
        messages->AddMessageOnce(L"other");
        messages->FrameStarted(TestSupport::STEP);
    }
    EXPECT_EQ(messages->mMessages.size() + messages->mPending.size(), 2u);
    EXPECT_EQ(Area("2msg"), nullptr);
    // Gone, it comes again as a new line.
    const float gone = StepUntil(messages, [] { return Area("0msg") == nullptr; });
    EXPECT_LT(gone, 4.f);
    messages->AddMessageOnce(L"goal");
    ASSERT_NE(Area("2msg"), nullptr);
    EXPECT_EQ(Area("2msg")->GetText(), L"goal");
    messages->AddMessage(L"goal");
    ASSERT_NE(Area("3msg"), nullptr);
    EXPECT_EQ(Area("3msg")->GetText(), L"goal");
}

// A goal done takes its lines down at once, shown or still waiting, whatever their life; other lines stay, and the
// line below a removed one rises on into its place.
TEST_F(MessageSystem, RemoveMsgTakesDownTheLinesThatReadAsItsWords)
{
    CMessageSystem* messages = Messages();
    const std::wstring goal = CLocalizator::GetSingleton()->Localize(L"$TUT_GOAL_DRAG");
    ASSERT_NE(goal, L"$TUT_GOAL_DRAG");
    const auto run = [](void (*command)(unsigned long, const std::vector<std::wstring>&),
                        const std::vector<std::wstring>& words) { command(words.size(), words); };
    run(CommandMessage, {L"msg", L"$TUT_GOAL_DRAG"});
    messages->AddMessage(L"level up");
    run(CommandMessage, {L"msg", L"$TUT_GOAL_DRAG"});
    messages->AddMessage(goal.c_str());
    ASSERT_EQ(messages->mMessages.size() + messages->mPending.size(), 3u);
    // The level-up line shown, held below the goal's.
    StepUntil(messages, [&] { return messages->mPending.size() == 1 && messages->mMessages.back()->mStopped; });
    ASSERT_TRUE(messages->mMessages.back()->mStopped);
    const float below = Area("1msg")->GetPosition(GUI::UNIT_PERCENT).y;

    run(CommandRemoveMessage, {L"remove-msg", L"$TUT_GOAL_DRAG"});
    EXPECT_EQ(Area("0msg"), nullptr);
    EXPECT_EQ(Area("2msg"), nullptr);
    ASSERT_NE(Area("1msg"), nullptr);
    EXPECT_EQ(messages->mMessages.size(), 1u);
    EXPECT_TRUE(messages->mPending.empty());
    messages->FrameStarted(TestSupport::STEP);
    EXPECT_LT(Area("1msg")->GetPosition(GUI::UNIT_PERCENT).y, below);
    // Words that read as no line take nothing down.
    run(CommandRemoveMessage, {L"remove-msg", L"level"});
    run(CommandRemoveMessage, {L"remove-msg"});
    EXPECT_EQ(messages->mMessages.size(), 1u);
}

TEST_F(MessageSystem, QueuedLinesShowOneAfterAnotherAndNeverOvertake)
{
    CMessageSystem* messages = Messages();
    messages->AddMessage(L"first");
    messages->AddMessage(L"second");
    messages->AddMessage(L"third");
    ASSERT_NE(Area("0msg"), nullptr);
    ASSERT_NE(Area("1msg"), nullptr);
    ASSERT_NE(Area("2msg"), nullptr);
    EXPECT_TRUE(Area("0msg")->GetVisible());
    EXPECT_FALSE(Area("1msg")->GetVisible());
    EXPECT_FALSE(Area("2msg")->GetVisible());
    EXPECT_EQ(messages->mPending.size(), 2u);

    // Each waits until the line before it has risen above 3.5 percent: about 1.6 s apart.
    const float second = StepUntil(messages, [] { return Area("1msg")->GetVisible(); });
    EXPECT_NEAR(second, 1.6f, 0.05f);
    EXPECT_FALSE(Area("2msg")->GetVisible());
    // Pending lines neither move nor age.
    EXPECT_FLOAT_EQ(Area("2msg")->GetPosition(GUI::UNIT_PERCENT).y, 0.08f);
    EXPECT_FLOAT_EQ(messages->mPending.front()->mLife, 3.9f);

    // The shown line has risen, but a line added now still waits behind the queued one.
    const float third = StepUntil(messages, [] { return Area("1msg")->GetPosition(GUI::UNIT_PERCENT).y < 0.035f; });
    messages->AddMessage(L"fourth");
    EXPECT_FALSE(Area("3msg")->GetVisible());
    messages->FrameStarted(TestSupport::STEP);
    EXPECT_TRUE(Area("2msg")->GetVisible());
    EXPECT_FALSE(Area("3msg")->GetVisible());
    // The shown line stops below the one before it, at the top, so the next waits until that one is gone.
    EXPECT_NEAR(third, 3.05f, 0.1f);

    // With nothing queued, a line added once the last one is above 3.5 percent shows at once.
    StepUntil(messages, [] { return Area("3msg")->GetVisible(); });
    StepUntil(messages, [] { return Area("3msg")->GetPosition(GUI::UNIT_PERCENT).y < 0.035f; });
    messages->AddMessage(L"fifth");
    EXPECT_TRUE(Area("4msg")->GetVisible());
}

TEST_F(MessageSystem, AWrappedLineHoldsTheNextUntilItHasRisenByItsOwnHeight)
{
    CMessageSystem* messages = Messages();
    CGameOptions::GetSingleton()->SetScreenSize(800, 600);
    const std::wstring longLine(20, L'x');
    messages->AddMessage((longLine + L" " + longLine + L" " + longLine + L" " + longLine).c_str());
    messages->AddMessage(L"next");
    // The layout wraps the first line onto several rows.
    Area("0msg")->SetFont("data/GUI/font-message.ttf", 20.f, GUI::UNIT_PIXEL);
    GUI::CRoot::GetSingleton()->FrameStarted(TestSupport::STEP);
    Area("0msg")->UpdateText();
    const unsigned rows = Area("0msg")->GetLineCount();
    ASSERT_GE(rows, 2u);
    // One row takes about 1.6 s to rise clear; the next line waits for every row, never only for the first, or
    // for the long line to stop at the top (about 2.7 s): it then shows below all its rows, not once it is gone.
    const float waited = StepUntil(messages, [] { return Area("1msg")->GetVisible(); });
    EXPECT_GT(waited, 2.5f);
    EXPECT_LT(waited, 3.f);
    ASSERT_NE(Area("0msg"), nullptr);
    messages->FrameStarted(TestSupport::STEP);
    EXPECT_GE(Area("1msg")->GetPosition(GUI::UNIT_PERCENT).y,
              Area("0msg")->GetPosition(GUI::UNIT_PERCENT).y + 0.045f * static_cast<float>(rows) - 0.001f);
    // One more, added while the game stands still (under a dialog): it shows below them at once, not over them.
    messages->AddMessage(L"third");
    ASSERT_TRUE(Area("2msg")->GetVisible());
    EXPECT_GE(Area("2msg")->GetPosition(GUI::UNIT_PERCENT).y, Area("1msg")->GetPosition(GUI::UNIT_PERCENT).y + 0.044f);
}

// The window sizes lines must keep above the talk bar on: a tall window's talk bar, at a fixed number of pixels
// from the top, stands higher in the view than six rows reach.
class MessageRowsOnWindow : public TestSupport::EngineTest, public ::testing::WithParamInterface<sf::Vector2u>
{
};

TEST_P(MessageRowsOnWindow, LinesPastTheTopQuarterMakeRoomForTheNewestAboveTheTalkBar)
{
    CMessageSystem* messages = Messages();
    const sf::Vector2u size = GetParam();
    CGameOptions::GetSingleton()->SetScreenSize(size.x, size.y);
    CLocalizator::GetSingleton()->LoadLanguage("en");
    const std::wstring word(20, L'x');
    const std::wstring hint = word + L" " + word + L" " + word + L" " + word;
    // Four long hints, each coming as soon as the one before has made room: they would stack down past the
    // middle of the view, over the hero and the talk bar.
    for (int i = 0; i < 4; ++i) {
        messages->AddMessage((hint + std::to_wstring(i)).c_str());
        GUI::CTextArea* area = Area(std::to_string(i) + "msg");
        ASSERT_NE(area, nullptr);
        area->SetFont("data/GUI/font-message.ttf", 20.f, GUI::UNIT_PIXEL);
        GUI::CRoot::GetSingleton()->FrameStarted(TestSupport::STEP);
        area->UpdateText();
        ASSERT_GE(area->GetLineCount(), 2u);
        StepUntil(messages, [area] { return area->GetVisible(); });
        messages->FrameStarted(TestSupport::STEP);
    }
    // The newest is shown; the oldest made way, so the lines shown end above the talk bar and the hero.
    ASSERT_NE(Area("3msg"), nullptr);
    EXPECT_TRUE(Area("3msg")->GetVisible());
    EXPECT_EQ(Area("0msg"), nullptr);
    unsigned rows = 0;
    for (const CMessageSystem::MS_Message* message : messages->mMessages)
        rows += message->mArea->GetLineCount();
    EXPECT_LE(rows, 6u);
    const GUI::CTextArea* last = Area("3msg");
    const float talkBar = GUI::CHud::TALK_BAR_TOP / static_cast<float>(size.y);
    EXPECT_LT(last->GetPosition(GUI::UNIT_PERCENT).y + 0.045f * static_cast<float>(last->GetLineCount()), talkBar);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MessageRowsOnWindow,
                         ::testing::Values(sf::Vector2u(800, 600), sf::Vector2u(1024, 768), sf::Vector2u(1280, 1024)));

TEST_F(MessageSystem, ClearRemovesShownPendingAndFloatingMessages)
{
    CMessageSystem* messages = Messages();
    CPhysical physical;
    messages->AddMessage(L"a");
    messages->AddMessage(L"b");
    messages->AddMessageTo(&physical, sf::Color::Red, L"-5");
    testing::internal::CaptureStderr();
    messages->Clear();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Clearing messages\n");
    EXPECT_EQ(Area("0msg"), nullptr);
    EXPECT_EQ(Area("1msg"), nullptr);
    EXPECT_EQ(Area("0qmsg"), nullptr);
    EXPECT_TRUE(messages->mMessages.empty());
    EXPECT_TRUE(messages->mPending.empty());
    EXPECT_TRUE(messages->mFloating.empty());
    // Stepping an empty system is harmless.
    messages->FrameStarted(TestSupport::STEP);
}

TEST_F(MessageSystem, FloatingMessageRisesFromItsObjectAndGoesWithinASecond)
{
    CMessageSystem* messages = Messages();
    CGameOptions::GetSingleton();
    CPhysical far;
    far.SetPosition(Vector2<float>(1000.f, 1000.f), false);
    messages->AddMessageTo(&far, sf::Color(0, 255, 0), L"+12");
    CPhysical behind;
    behind.SetPosition(Vector2<float>(-1000.f, -1000.f), false);
    messages->AddMessageTof(&behind, sf::Color(255, 0, 0), L"-%d", 7);

    GUI::CTextArea* first = Area("0qmsg");
    GUI::CTextArea* second = Area("1qmsg");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetText(), L"-7");
    // Outside the view: at the nearest edge, 5 percent above, less a small centring offset.
    EXPECT_FLOAT_EQ(first->GetPosition(GUI::UNIT_PERCENT).y, 0.95f);
    EXPECT_FLOAT_EQ(second->GetPosition(GUI::UNIT_PERCENT).y, -0.05f);
    EXPECT_LE(first->GetPosition(GUI::UNIT_PERCENT).x, 1.f);
    EXPECT_GT(first->GetPosition(GUI::UNIT_PERCENT).x, 0.95f);
    EXPECT_LE(second->GetPosition(GUI::UNIT_PERCENT).x, 0.f);
    EXPECT_FLOAT_EQ(first->GetSize(GUI::UNIT_PERCENT).y, 0.7f);
    EXPECT_EQ(first->GetSFString()->getFillColor(), sf::Color(0, 255, 0));
    EXPECT_FLOAT_EQ(first->GetSFString()->getOutlineThickness(), 0.f);
    EXPECT_EQ(first->GetSFString()->getCharacterSize(), 22u);
    // Floating messages neither wait nor count as lines.
    EXPECT_TRUE(second->GetVisible());
    EXPECT_TRUE(messages->mMessages.empty());

    const float fading = StepUntil(messages, [&] { return first->GetSFString()->getFillColor().a < 255; });
    EXPECT_NEAR(fading, 0.33f, 0.03f);
    EXPECT_EQ(first->GetSFString()->getFillColor().g, 255);
    const float gone = fading + StepUntil(messages, [] { return Area("0qmsg") == nullptr; });
    EXPECT_NEAR(gone, 0.92f, 0.04f);
    EXPECT_EQ(Area("1qmsg"), nullptr);
}

TEST_F(MessageSystem, FormattingVariants)
{
    CMessageSystem* messages = Messages();
    // Nothing to show: no message and no name used up.
    messages->AddMessagef(L"");
    messages->AddMessagef(nullptr);
    messages->AddMessageTof(nullptr, sf::Color::White, L"");
    EXPECT_EQ(Area("0msg"), nullptr);
    EXPECT_EQ(Area("0qmsg"), nullptr);

    // Texts from data go in as arguments and are shown as they are.
    messages->AddMessagef(L"Saved %ls in %d s", L"100% done %n", 3);
    ASSERT_NE(Area("0msg"), nullptr);
    EXPECT_EQ(Area("0msg")->GetText(), L"Saved 100% done %n in 3 s");

    // A text longer than the buffer is cut to it.
    const std::wstring longText(5000, L'x');
    messages->AddMessagef(L"%ls", longText.c_str());
    EXPECT_EQ(Area("1msg")->GetText(), std::wstring(CMessageSystem::LINE_BUFFER - 1, L'x'));
    messages->AddMessageTof(nullptr, sf::Color::White, L"%ls", longText.c_str());
    EXPECT_EQ(Area("0qmsg")->GetText(), std::wstring(CMessageSystem::FLOATING_BUFFER - 1, L'x'));

    // A null text shows as an empty line rather than bringing the game down.
    messages->AddMessage(nullptr);
    ASSERT_NE(Area("2msg"), nullptr);
    EXPECT_EQ(Area("2msg")->GetText(), L"");
}

TEST_F(MessageSystem, StandsStillWhilePaused)
{
    CMessageSystem* messages = Messages();
    messages->AddMessage(L"first");
    messages->AddMessage(L"second");
    for (EPauseVariant variant : {PV_PAUSED, PV_CONSOLE, PV_INPUT_SUSPENDED, PV_PAUSE_MENU, PV_LOADING}) {
        const float y = Area("0msg")->GetPosition(GUI::UNIT_PERCENT).y;
        const float life = messages->mMessages.front()->mLife;
        // Stepped during a pause, as the loop does, a line neither moves nor ages, and the queued one waits.
        if (messages->FramesDuringPause(variant))
            messages->FrameStarted(TestSupport::STEP);
        EXPECT_FLOAT_EQ(Area("0msg")->GetPosition(GUI::UNIT_PERCENT).y, y) << variant;
        EXPECT_FLOAT_EQ(messages->mMessages.front()->mLife, life) << variant;
        EXPECT_FALSE(Area("1msg")->GetVisible()) << variant;
    }
    // Play goes on: the line rises again.
    messages->FrameStarted(TestSupport::STEP);
    EXPECT_LT(Area("0msg")->GetPosition(GUI::UNIT_PERCENT).y, 0.08f);
}
