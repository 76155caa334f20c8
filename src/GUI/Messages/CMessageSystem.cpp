#include "GUI/Messages/CMessageSystem.h"

#include "Platform/IGameLoop.h"
#include "Platform/IEngineSettings.h"
#include "GUI/CHud.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/Localization/CLocalizator.h"
#include "Rendering/ITrackedBody.h"
#include "Rendering/CCamera.h"
#include "Rendering/ZLayers.h"
#include "Platform/StepOrder.h"

#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {
constexpr int LINE_LAYER = 31;
constexpr int FLOATING_LAYER = 32;
// In front of every window of the interface, behind the cursor.
constexpr int NOTICE_LAYER = ZLayers::CURSOR + 1;
constexpr float FONT_PIXELS = 22.f;
const char* const FLOATING_FONT = "data/GUI/font-floating.ttf";

// Life and speeds of a line follow the text's character size before its font is set.
constexpr float LINE_LIFE_PER_SIZE = 0.03f;
constexpr float LINE_FADE_PER_SIZE = 0.04f;
constexpr float LINE_RISE_PER_SIZE = 0.04f;
// Floating messages rise and fade faster than lines, and stand a little above their object.
constexpr float FLOATING_SPEED_FACTOR = 1.5f;
constexpr float FLOATING_HEIGHT_FACTOR = 0.7f;
constexpr float FLOATING_LIFT = 5.f;

// Below this life a message is removed; below FADE_LIFE it fades.
constexpr float END_LIFE = 0.17f;
constexpr float FADE_LIFE = 2.f;
constexpr float ALPHA_PER_LIFE = 127.5f;
constexpr float PERCENT = 100.f;

// A line rises no higher than this, in percent of the screen: above it the top rows would be cut by the screen's
// edge. It waits there while it fades.
constexpr float TOP_LINE = 0.5f;
// The rows the lines shown at once may take, stacked from the top: about the upper quarter of the view, clear of
// the players in the middle, and fewer on a tall window, whose talk bar stands higher in the view than six rows
// reach. A later line past them takes the place of the oldest, even while the game stands still under a dialog,
// where nothing would fade.
constexpr unsigned MAX_SHOWN_ROWS = 6;
} // namespace

unsigned CMessageSystem::msLineCounter = 0;
unsigned CMessageSystem::msFloatingCounter = 0;

CMessageSystem::CMessageSystem()
{
    fprintf(stderr, "CMessageSystem::CMessageSystem()\n");
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Interface);
}

CMessageSystem::~CMessageSystem()
{
    // The areas belong to the widget tree, which may already be gone; only the records are ours.
    for (auto* list : {&mMessages, &mPending, &mFloating}) {
        for (MS_Message* message : *list)
            delete message;
        list->clear();
    }
}

bool CMessageSystem::MustQueue() const
{
    // A line never overtakes a queued one: both would start at the same height and cover each other.
    if (!mPending.empty())
        return true;
    return !LastLineClear();
}

bool CMessageSystem::IsUpOrWaiting(const std::wstring& text) const
{
    for (const auto* list : {&mMessages, &mPending})
        for (const MS_Message* message : *list)
            if (message->mArea->GetText() == text)
                return true;
    return false;
}

bool CMessageSystem::LastLineClear() const
{
    if (mMessages.empty())
        return true;
    // A line that wrapped onto several rows must rise by all of them, or the next line is drawn over its lower
    // rows: each row asks for the rise of one line (from the starting height up to the queue line).
    const GUI::CTextArea* area = mMessages.back()->mArea;
    const float start = mOrigin.y / PERCENT;
    const float rows = static_cast<float>(std::max(1u, area->GetLineCount()));
    // A long hint of three or four rows never rises by all of them before it reaches the top: it would hold the
    // next line back until it is gone, and a tutorial's hints would come later and later after what they answer.
    return area->GetPosition(GUI::UNIT_PERCENT).y < start - rows * (start - mQueueLine) || mMessages.back()->mStopped;
}

void CMessageSystem::AddMessage(const wchar_t* text)
{
    AddLine(text, LINE_LAYER);
}

void CMessageSystem::AddNotice(const wchar_t* text)
{
    AddLine(text, NOTICE_LAYER);
}

void CMessageSystem::AddMessageOnce(const wchar_t* text)
{
    if (!IsUpOrWaiting(text ? text : L""))
        AddLine(text, LINE_LAYER);
}

void CMessageSystem::AddLine(const wchar_t* text, int layer)
{
    auto* message = new MS_Message;
    const std::string name = std::to_string(msLineCounter++) + "msg";
    message->mArea = GUI::CRoot::GetSingleton()->CreateTextArea(name, true, layer);
    message->mArea->SetText(text ? text : L"");

    const float size = static_cast<float>(message->mArea->GetSFString()->getCharacterSize());
    message->mArea->SetFont(CLocalizator::GetSingleton()->GetFont(GUI::FONT_MESSAGE), FONT_PIXELS, GUI::UNIT_PIXEL);
    message->mArea->SetPosition(mOrigin.x - size / 2.f, mOrigin.y, mWidth, mHeight, GUI::UNIT_PERCENT, false);

    message->mLife = mLifeBase + LINE_LIFE_PER_SIZE * size;
    message->mFade = mFadeBase - LINE_FADE_PER_SIZE * size;
    message->mRise = mRiseBase - LINE_RISE_PER_SIZE * size;

    if (!MustQueue()) {
        mMessages.push_back(message);
        // Below the rows of the lines shown at once: under a dialog the game, and these lines, stand still.
        ProcessMessages(mMessages, 0.f);
    } else {
        message->mArea->SetVisible(false, true);
        mPending.push_back(message);
    }
}

void CMessageSystem::AddMessagef(const wchar_t* format, ...)
{
    static wchar_t buffer[LINE_BUFFER];
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    const int written = vswprintf(buffer, LINE_BUFFER, format, args);
    va_end(args);
    // A text that does not fit is cut at the buffer's end (some libraries leave nothing usable behind).
    if (written < 0)
        buffer[LINE_BUFFER - 1] = L'\0';
    AddMessage(buffer);
}

void CMessageSystem::AddMessageTo(const ITrackedBody* physical, sf::Color colour, const wchar_t* text)
{
    auto* message = new MS_Message;
    const std::string name = std::to_string(msFloatingCounter++) + "qmsg";
    GUI::CTextArea* area = GUI::CRoot::GetSingleton()->CreateTextArea(name, true, FLOATING_LAYER);
    message->mArea = area;
    area->SetText(text ? text : L"");
    area->SetFont(FLOATING_FONT, FONT_PIXELS, GUI::UNIT_PIXEL);

    const Vector2<float> tiles = physical ? physical->GetTrackedPosition() : Vector2<float>();
    const Vector2<float> gui = CCamera::GetSingleton()->TileToGui(tiles);
    // Centre the text over its object: half its drawn width, in percent of the screen width.
    float offset = 0.f;
    const unsigned screenWidth = IEngineSettings::Get().GetScreenWidth();
    if (screenWidth > 0)
        offset = area->GetSFString()->getLocalBounds().width / 2.f / static_cast<float>(screenWidth) * PERCENT;
    area->SetPosition(gui.x - offset, gui.y - FLOATING_LIFT, mWidth, FLOATING_HEIGHT_FACTOR * mHeight,
                      GUI::UNIT_PERCENT, false);

    message->mLife = mLifeBase;
    message->mFade = FLOATING_SPEED_FACTOR * mFadeBase;
    message->mRise = FLOATING_SPEED_FACTOR * mRiseBase;
    area->SetColor(colour);
    mFloating.push_back(message);
}

void CMessageSystem::AddMessageTof(const ITrackedBody* physical, sf::Color colour, const wchar_t* format, ...)
{
    static wchar_t buffer[FLOATING_BUFFER];
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    const int written = vswprintf(buffer, FLOATING_BUFFER, format, args);
    va_end(args);
    if (written < 0)
        buffer[FLOATING_BUFFER - 1] = L'\0';
    AddMessageTo(physical, colour, buffer);
}

void CMessageSystem::ClearList(std::list<MS_Message*>& messages)
{
    for (MS_Message* message : messages) {
        message->mArea->Remove();
        delete message;
    }
    messages.clear();
}

void CMessageSystem::Clear()
{
    fprintf(stderr, "Clearing messages\n");
    ClearList(mMessages);
    ClearList(mPending);
    ClearList(mFloating);
}

void CMessageSystem::RemoveLines(const std::wstring& text)
{
    for (auto* list : {&mMessages, &mPending})
        for (auto it = list->begin(); it != list->end();) {
            if ((*it)->mArea->GetText() != text) {
                ++it;
                continue;
            }
            (*it)->mArea->Remove();
            delete *it;
            it = list->erase(it);
        }
}

void CMessageSystem::ProcessMessages(std::list<MS_Message*>& messages, float step)
{
    float floor = TOP_LINE;
    const float rowRise = mOrigin.y - mQueueLine * PERCENT;
    if (&messages == &mMessages)
        DropOldLines(rowRise);
    for (auto it = messages.begin(); it != messages.end();) {
        MS_Message* message = *it;
        if (message->mLife < END_LIFE) {
            message->mArea->Remove();
            delete message;
            it = messages.erase(it);
            continue;
        }
        message->mLife -= step * message->mFade;
        GUI::CTextArea* area = message->mArea;
        const float x = area->GetPosition(GUI::UNIT_PERCENT).x * PERCENT;
        float y = area->GetPosition(GUI::UNIT_PERCENT).y * PERCENT - step * message->mRise;
        if (&messages == &mMessages) {
            // The oldest line stops at the top; each later one stops below the rows of the line before it.
            message->mStopped = y <= floor;
            y = std::max(y, floor);
            floor = y + static_cast<float>(std::max(1u, area->GetLineCount())) * rowRise;
        }
        area->SetPosition(x, y, mWidth, mHeight, GUI::UNIT_PERCENT, false);
        if (message->mLife < FADE_LIFE) {
            const float alpha = std::clamp(ALPHA_PER_LIFE * message->mLife, 0.f, 255.f);
            sf::Color colour = area->GetSFString()->getFillColor();
            colour.a = static_cast<sf::Uint8>(alpha);
            area->SetColor(colour);
        }
        ++it;
    }
}

unsigned CMessageSystem::RowsAboveTalkBar(float rowRise) const
{
    const auto screenHeight = static_cast<float>(IEngineSettings::Get().GetScreenHeight());
    if (screenHeight <= 0.f || rowRise <= 0.f)
        return MAX_SHOWN_ROWS;
    const float talkBar = GUI::CHud::TALK_BAR_TOP / screenHeight * PERCENT;
    const auto rows = static_cast<unsigned>(std::max(0.f, (talkBar - TOP_LINE) / rowRise));
    return std::clamp(rows, 1u, MAX_SHOWN_ROWS);
}

void CMessageSystem::DropOldLines(float rowRise)
{
    const auto rowsOf = [](const MS_Message* message) { return std::max(1u, message->mArea->GetLineCount()); };
    unsigned rows = 0;
    for (const MS_Message* message : mMessages)
        rows += rowsOf(message);
    unsigned dropped = 0;
    const unsigned shownRows = RowsAboveTalkBar(rowRise);
    while (rows > shownRows && mMessages.size() > 1) {
        MS_Message* oldest = mMessages.front();
        rows -= rowsOf(oldest);
        dropped += rowsOf(oldest);
        oldest->mArea->Remove();
        delete oldest;
        mMessages.pop_front();
    }
    // The lines left move up into the room made at once, each still below the one before it.
    for (MS_Message* message : mMessages) {
        if (!dropped)
            break;
        GUI::CTextArea* area = message->mArea;
        const Vector2<float> at = area->GetPosition(GUI::UNIT_PERCENT) * PERCENT;
        const float y = std::max(TOP_LINE, at.y - static_cast<float>(dropped) * rowRise);
        area->SetPosition(at.x, y, mWidth, mHeight, GUI::UNIT_PERCENT, false);
    }
}

void CMessageSystem::FrameStarted(float step)
{
    if (mStandingStill) {
        // A line shown while the game stands still was laid out by the interface only since: its rows count now.
        mStandingStill = false;
        ProcessMessages(mMessages, 0.f);
        return;
    }
    if (!mPending.empty() && LastLineClear()) {
        MS_Message* message = mPending.front();
        mPending.pop_front();
        mMessages.push_back(message);
        message->mArea->SetVisible(true, true);
    }
    ProcessMessages(mMessages, step);
    ProcessMessages(mFloating, step);
}
