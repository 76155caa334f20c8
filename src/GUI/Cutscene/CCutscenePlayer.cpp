#include "GUI/Cutscene/CCutscenePlayer.h"

#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/Cutscene/CCutsceneAction.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/KeyCodes.h"
#include "Utils/CXml.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

constexpr int CUTSCENE_LAYER = 22;
// The caption box: left, width and the bottom of its band in percent of the screen. A box of a fixed share of the
// screen held one short line of small letters in a wide empty frame on a large screen: its letters grow with the
// screen instead (their size given for a screen 600 pixels high), its padding with the letters, and its height
// follows its lines.
constexpr float CAPTION_LEFT = 5.f;
constexpr float CAPTION_WIDTH = 90.f;
constexpr float CAPTION_BOTTOM = 98.f;
constexpr float CAPTION_PIXELS = 14.f;
constexpr float CAPTION_SCREEN_HEIGHT = 600.f;
constexpr float CAPTION_PADDING_PER_PIXEL = 0.5f;

// Localized paths become narrow again character by character: only single-byte characters survive.
std::string LocalizedPath(const std::string& text)
{
    const std::wstring wide = CLocalizator::GetSingleton()->Localize(text);
    std::string narrow;
    for (wchar_t c : wide)
        narrow += static_cast<char>(c & 0xFF);
    return narrow;
}

} // namespace

CCutscenePlayer::CCutscenePlayer()
{
    IGameScreenWorld::Get().AddListeners(this, this);
    mImage = CRoot::GetSingleton()->CreateImageBox("cutscene-image", true, CUTSCENE_LAYER);
    mImage->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mImage->SetVisible(false);
    mText = mImage->CreateTextArea("cutscene-text");
    mText->SetPosition(CAPTION_LEFT, CAPTION_BOTTOM, CAPTION_WIDTH, 0.f, UNIT_PERCENT);
    mText->SetAutoHeight(true);
    SizeCaption();
    mText->SetBackgroundImage(DataFiles::TALK_BACKGROUND);
    mText->SetColor(sf::Color::White);
    mText->SetVisible(false);
}

CCutscenePlayer::~CCutscenePlayer()
{
    DeleteActions();
}

void CCutscenePlayer::DeleteActions()
{
    for (CCutsceneAction* action : mPending)
        delete action;
    for (CCutsceneAction* action : mRunning)
        delete action;
    mPending.clear();
    mRunning.clear();
}

void CCutscenePlayer::PlayCutscene(const std::string& path)
{
    CXml xml(path, "root");
    // A bad file still ends what plays.
    if (mPlaying)
        StopCutscene();
    if (!xml.GetRootNode() || xml.GetString(nullptr, "type") != "cutscene")
        return;
    CXml::Node* root = xml.GetRootNode();
    for (CXml::Node* n = xml.GetChild(root, "setImage"); n; n = xml.GetSibl(n, "setImage"))
        mPending.push_back(new CCutsceneImage(xml.GetFloat(n, "time"), LocalizedPath(xml.GetString(n, "path"))));
    for (CXml::Node* n = xml.GetChild(root, "setCamera"); n; n = xml.GetSibl(n, "setCamera"))
        mPending.push_back(new CCutsceneCamera(xml.GetFloat(n, "time"), xml.GetFloat(n, "duration"),
                                               xml.GetFloat(n, "positionx"), xml.GetFloat(n, "positiony"),
                                               xml.GetFloat(n, "size")));
    for (CXml::Node* n = xml.GetChild(root, "playSound"); n; n = xml.GetSibl(n, "playSound"))
        mPending.push_back(new CCutsceneSound(xml.GetFloat(n, "time"), LocalizedPath(xml.GetString(n, "path"))));
    for (CXml::Node* n = xml.GetChild(root, "showText"); n; n = xml.GetSibl(n, "showText"))
        mPending.push_back(new CCutsceneText(xml.GetFloat(n, "time"), xml.GetFloat(n, "duration"),
                                             CLocalizator::GetSingleton()->Localize(xml.GetString(n, "content"))));
    std::stable_sort(mPending.begin(), mPending.end(), CCutsceneAction::Compare);
    SizeCaption();
    mPlaying = 1;
    mClock = 0.f;
    mImage->SetVisible(true);
    mText->SetVisible(true);
    IGameScreenWorld::Get().SetInputSuspended(true);
}

void CCutscenePlayer::Start(CCutsceneAction* action)
{
    switch (action->mKind) {
    case CCutsceneAction::IMAGE:
        mImage->ReleaseImages();
        mImage->AddImageToSequence(static_cast<CCutsceneImage*>(action)->mPath);
        mImage->MarkChanged();
        break;
    case CCutsceneAction::SOUND:
        IGameScreenWorld::Get().PlaySound(static_cast<CCutsceneSound*>(action)->mPath);
        break;
    case CCutsceneAction::TEXT:
        mText->SetText(static_cast<CCutsceneText*>(action)->mText);
        // Wrapped now, so that the box stands in its place from the frame it first shows the caption.
        mText->UpdateText();
        PlaceCaption();
        break;
    default:
        break;
    }
}

void CCutscenePlayer::FrameStarted(float dt)
{
    mEscapeTaken = false;
    if (!mPlaying)
        return;
    mClock += dt;
    while (!mPending.empty() && mPending.back()->mTime < mClock) {
        CCutsceneAction* action = mPending.back();
        mPending.pop_back();
        Start(action);
        mRunning.push_back(action);
    }
    for (CCutsceneAction* action : mRunning) {
        if (action->mKind == CCutsceneAction::CAMERA) {
            const auto* camera = static_cast<CCutsceneCamera*>(action);
            const float remaining = action->End() - mClock;
            const float w = remaining > 0.f ? std::min(dt / remaining, 1.f) : 1.f;
            mImage->mZoom = (mImage->mZoom * 100.f * (1.f - w) + w * camera->mSize) / 100.f;
            mImage->mPan.x = (mImage->mPan.x * 100.f * (1.f - w) + w * camera->mX) / 100.f;
            mImage->mPan.y = (mImage->mPan.y * 100.f * (1.f - w) + w * camera->mY) / 100.f;
            mImage->MarkChanged();
        } else if (action->mKind == CCutsceneAction::TEXT && action->End() < mClock) {
            // A later caption that replaced this one stays.
            if (mText->GetText() == static_cast<CCutsceneText*>(action)->mText)
                mText->SetText(L"");
        }
    }
    auto ended = std::stable_partition(mRunning.begin(), mRunning.end(),
                                       [this](const CCutsceneAction* a) { return !(a->End() < mClock); });
    for (auto it = ended; it != mRunning.end(); ++it)
        delete *it;
    mRunning.erase(ended, mRunning.end());
    // The box takes its height from the layout, which wraps the text anew when the screen's width changed.
    PlaceCaption();
    if (mPending.empty() && mRunning.empty())
        StopCutscene();
}

void CCutscenePlayer::SizeCaption()
{
    const float pixels = std::round(CAPTION_PIXELS * CRoot::GetConfiguredResolution().y / CAPTION_SCREEN_HEIGHT);
    mText->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), pixels, UNIT_PIXEL);
    const float padding = std::round(pixels * CAPTION_PADDING_PER_PIXEL);
    mText->SetPadding(padding, padding, padding, padding, UNIT_PIXEL);
}

void CCutscenePlayer::PlaceCaption()
{
    const float height = mText->GetSize(UNIT_PIXEL).y;
    if (mText->GetPosition(UNIT_PIXEL).y != -height)
        mText->SetPosition(0.f, -height, 0.f, height, UNIT_PIXEL);
}

void CCutscenePlayer::StopCutscene()
{
    const bool wasPlaying = mPlaying != 0;
    DeleteActions();
    mClock = 0.f;
    mPlaying = 0;
    mImage->ReleaseImages();
    mImage->SetVisible(false);
    mText->SetText(L"");
    mText->SetVisible(false);
    // Only a cutscene that played gives the input back: stopping none (as every clearing of the game does) must not
    // lift or renew a hold of the state it is cleared from (the editor's, on the way out of it).
    if (wasPlaying) {
        IGameScreenWorld::Get().SetInputSuspended(false);
        IGameScreenWorld::Get().CutsceneEnded();
    }
}

void CCutscenePlayer::KeyPressed(const Platform::KeyEvent& key)
{
    // Escape at the shown console closes the console, not the cutscene.
    if (IConsoleOutput::Get().GetVisible())
        return;
    if (mPlaying && key.Code == KeyCodes::ESCAPE) {
        StopCutscene();
        mEscapeTaken = true;
    }
}

} // namespace GUI
