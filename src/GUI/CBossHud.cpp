/*
 * Keeps a bar with a boss's name and health in step with the fight the world reports. Init builds
 * the window, with the bar and the name inside the background image, and has to run before
 * anything can be shown. Update polls the world each step, compares the boss's identity with the
 * remembered mBoss and passes a change to HandleNewBoss, which shows or hides the window. While a
 * fight runs it then refreshes the name and the fill.
 */
#include "GUI/CBossHud.h"

#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cwctype>

namespace GUI {

namespace {

// A boss without an identity counts as no fight, which leaves null free to mean "none" in mBoss.
bool ReadBoss(SBossState& boss)
{
    return IGameScreenWorld::Get().ReadBoss(boss) && boss.mIdentity;
}

} // namespace

void CBossHud::Init()
{
    mWindow = CRoot::GetSingleton()->CreateWindow("Boss_hud");
    UpdatePosition();
    CImageBox* bg = mWindow->CreateImageBox("Boss_bg");
    bg->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    bg->AddImageToSequence(BACKGROUND);
    mBar = bg->CreateProgressBar("Boss_bar");
    mBar->SetPosition(0.5f, 10.f, 99.f, 77.f, UNIT_PERCENT);
    mBar->SetProgressImage(BAR);
    mBar->FillFromLeft();
    mName = bg->CreateTextArea("Boss_name", true, 22);
    mName->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mName->SetCenter(true);
    mName->SetColor(sf::Color::White);
    mName->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), 14.f, UNIT_PIXEL);
    if (sf::Text* text = mName->GetSFString())
        text->setStyle(sf::Text::Bold);
}

void CBossHud::UpdatePosition()
{
    if (!mWindow)
        return;
    const Vector2<float> screen = CRoot::GetConfiguredResolution();
    // On a 1920 by 1080 screen this gives x 10, y 1045, width 1900 and height 25, so 10 pixels
    // stay free at the sides and below.
    mWindow->SetPosition(10.f, screen.y - 35.f, screen.x - 20.f, 25.f, UNIT_PIXEL);
}

void CBossHud::Show()
{
    UpdatePosition();
    SBossState boss;
    if (mWindow)
        mWindow->SetVisible(ReadBoss(boss));
}

void CBossHud::Hide()
{
    if (mWindow)
        mWindow->SetVisible(false);
}

void CBossHud::HandleNewBoss(const void* boss)
{
    mBoss = boss;
    if (boss)
        Show();
    else
        Hide();
}

void CBossHud::Update(float)
{
    SBossState boss;
    const bool fighting = ReadBoss(boss);
    const void* identity = fighting ? boss.mIdentity : nullptr;
    // Only a change of identity touches the window's visibility, so a Hide from outside lasts
    // until the boss changes or Show is called.
    if (identity != mBoss)
        HandleNewBoss(identity);
    if (!fighting || !mBar)
        return;
    // Ids that differ only in letter case share one name.
    std::string key = "PHYSICAL_";
    // Builds the text key from the upper-cased id, keeping the low byte of each character: "wolf"
    // becomes "PHYSICAL_WOLF".
    for (wchar_t c : boss.mId)
        key += static_cast<char>(std::towupper(static_cast<wint_t>(c)) & 0xFF);
    mName->SetText(CLocalizator::GetSingleton()->GetText(key.c_str()));
    // The fill is a fraction from 0 to 1: 150 of 600 health gives 0.25. A maximum of zero gives an
    // empty bar instead of a division by zero.
    float value = boss.mMaxHP > 0.f ? boss.mHP / boss.mMaxHP : 0.f;
    // Written as a negated comparison so that a NaN ends up as 0 too, which "value <= 0" would let
    // through.
    if (!(value > 0.f))
        value = 0.f;
    mBar->mValue = std::min(value, 1.f);
    mBar->MarkChanged();
}

} // namespace GUI
