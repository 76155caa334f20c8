// The bestiary screen of the menu screen set: a card for every monster met, and a page about the one under the
// pointer.

#include "GUI/CAnimatedImage.h"
#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/MenuScreenParts.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Rendering/CDisplayable.h"
#include "Utils/StringUtils.h"

#include <cmath>

namespace GUI {

namespace {

using namespace MenuParts;

constexpr const char* BEAST_BACKGROUND = "data/GUI/bestiary/background.png";

// Cards are 80 pixels wide and high, which leaves 10 pixels between them.
constexpr float BEAST_PITCH = 90.f;

} // namespace

// Rounds down so that no column is cut off: a share of 0.8 of 1024 pixels at a pitch of 90 gives
// 9.1, so 9 columns. Both grids divide by the result, which is why it must not be 0.
unsigned CMenuScreens::GridColumns(float panelShare, float screenWidth, float pitch)
{
    const float columns = std::floor(panelShare * screenWidth / pitch);
    // A pitch of 0 gives infinity or NaN; NaN fails the comparison and infinity the finite test,
    // so neither reaches the cast, where the result would be undefined.
    return columns >= 1.f && std::isfinite(columns) ? static_cast<unsigned>(columns) : 1u;
}

void CMenuScreens::InitBestiaryScreen()
{
    if (mBestiary)
        return;
    mBestiary = MakeScreen("bestiary-screen", OPTIONS_BACKGROUND);
    MakeListFrame(*this, mBestiary, "bestiary");
}

// Replaces the cards with one for each name the service gives. The page with the texts is a single
// window shared by every card; it is built at the first non-empty list and outlives the rebuilds.
void CMenuScreens::UpdateBestiaryScreen()
{
    InitBestiaryScreen();
    auto* panel = Find<CScrollPanel>(mBestiary, "bestiary-panel");
    if (!panel)
        return;
    // Looked up from the root because the page is a window of its own, not a child of the panel.
    CGUIObject* page = CRoot::GetSingleton()->FindObject("bestiary-page_tooltip");
    // The cards are numbered without gaps, so the first missing one ends the sweep. Only the cards
    // go; the shared page is left alone.
    for (unsigned n = 0;; ++n) {
        CGUIObject* card = panel->FindObject("beast" + std::to_string(n));
        if (!card)
            break;
        card->Remove();
    }
    const unsigned columns = GridColumns(PANEL_SHARE, CRoot::GetConfiguredResolution().x, BEAST_PITCH);
    const std::vector<std::string> names =
        mServices.mGetBestiary ? mServices.mGetBestiary() : std::vector<std::string>();
    // With an empty list the page may stay null, but then the card loop does not run either, so no
    // avatar is handed a null page.
    if (!names.empty() && !page) {
        CWindow* window = CRoot::GetSingleton()->CreateWindow("bestiary-page_tooltip", true, TOOLTIP_LAYER);
        window->SetPosition(0.f, 0.f, 600.f, 450.f, UNIT_PIXEL);
        window->SetBackgroundImage(TOOLTIP_BACKGROUND);
        window->SetScrollOffset({80.f, 20.f});
        CAnimatedImage* img = window->CreateAnimatedImage("img");
        img->SetPosition(20.f, 20.f, 80.f, 80.f, UNIT_PIXEL);
        // The names in this table are the ones UpdateBestiaryTooltip looks up; a name changed here
        // must change there too, or its text stays empty.
        const struct
        {
            const char* name;
            float x, y, w, h, size;
        } texts[] = {{"name", 120.f, 20.f, 460.f, 80.f, 24.f},
                     {"stats", 20.f, 120.f, 150.f, 310.f, 12.f},
                     {"description", 190.f, 120.f, 390.f, 310.f, 12.f}};
        for (const auto& t : texts) {
            CTextArea* area = window->CreateTextArea(t.name);
            area->SetPosition(t.x, t.y, t.w, t.h, UNIT_PIXEL);
            area->SetFont(DialogFont(), t.size, UNIT_PIXEL);
            // Only the heading is centred. The std::string makes this compare characters; two
            // plain pointers would compare addresses.
            area->SetCenter(t.name == std::string("name"));
        }
        window->SetVisible(false, true);
        CRoot::GetSingleton()->UnregisterObject(window);
        CRoot::GetSingleton()->UnregisterObject(img);
        page = window;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const float left = static_cast<float>(i % columns) * BEAST_PITCH;
        const float top = static_cast<float>(i / columns) * BEAST_PITCH;
        CImageBox* card = panel->CreateImageBox("beast" + std::to_string(i));
        card->SetPosition(left, top, 80.f, 80.f, UNIT_PIXEL);
        card->AddImageToSequence(BEAST_BACKGROUND);
        card->SetSequenceState(0);
        CAnimatedImage* avatar = card->CreateAnimatedImage("avatar");
        SBestiaryEntry entry;
        // A name without an enemy behind it keeps an empty card.
        if (mServices.mGetBestiaryEntry && mServices.mGetBestiaryEntry(names[i], entry)) {
            avatar->SetAnimation(entry.figure);
            if (avatar->GetDisplayable())
                avatar->GetDisplayable()->SetColor(entry.color);
        }
        avatar->SetPosition(10.f, 10.f, 80.f, 80.f, UNIT_PERCENT);
        // The callback carries wide text, so the name is widened here and UpdateBestiaryTooltip
        // narrows it again before asking the service. The two conversions must stay a pair, or the
        // name would no longer match.
        avatar->SetStringCallback(MOUSE_OVER, MakeDelegate(this, &CMenuScreens::UpdateBestiaryTooltip),
                                  StringUtils::WidenBytes(names[i]));
        // Every avatar points at the same page, so the callback above has to refill it for the
        // monster under the pointer.
        avatar->SetTooltip(page);
    }
}

// Fills the shared page with one monster's figure and texts. Without a page or a service nothing
// happens.
void CMenuScreens::UpdateBestiaryTooltip(const std::wstring& templateName)
{
    CGUIObject* page = CRoot::GetSingleton()->FindObject("bestiary-page_tooltip");
    if (!page || !mServices.mGetBestiaryEntry)
        return;
    // A widget that is missing or of another kind comes out null here, so each is tested before
    // use and the others are still filled.
    auto* img = dynamic_cast<CAnimatedImage*>(page->FindObject("img"));
    auto* name = dynamic_cast<CTextArea*>(page->FindObject("name"));
    auto* description = dynamic_cast<CTextArea*>(page->FindObject("description"));
    auto* stats = dynamic_cast<CTextArea*>(page->FindObject("stats"));
    SBestiaryEntry entry;
    // Asked before any widget is touched: for a name without an enemy the page keeps what it
    // showed, not a mix of two monsters.
    if (!mServices.mGetBestiaryEntry(StringUtils::NarrowBytes(templateName), entry))
        return;
    if (img) {
        img->SetAnimation(entry.figure);
        if (img->GetDisplayable())
            img->GetDisplayable()->SetColor(entry.color);
    }
    if (name)
        name->SetText(entry.name);
    if (description)
        description->SetText(entry.description);
    if (stats)
        stats->SetText(entry.stats);
}

} // namespace GUI
