/*
 * Shows the score line on demand: Update builds the window the first time it is asked to show,
 * then hides or shows that same window. Hiding keeps the window and its text, so a later showing
 * with the same score sets no text again.
 */
#include "GUI/CScoreDisplay.h"

#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"

#include <SFML/Graphics/Color.hpp>

namespace GUI {

void CScoreDisplay::Update(bool shown, unsigned score)
{
    if (!shown) {
        if (mWindow)
            mWindow->SetVisible(false);
        return;
    }
    if (!mWindow) {
        mWindow = CRoot::GetSingleton()->CreateWindow("arcade-score");
        const float width = CRoot::GetConfiguredResolution().x;
        mWindow->SetPosition((width - WIDTH) / 2.f, 8.f, WIDTH, HEIGHT, UNIT_PIXEL);
        mLine = mWindow->CreateTextArea("arcade-score-text");
        mLine->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        mLine->SetCenter(true);
        mLine->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_MESSAGE), FONT_SIZE, UNIT_PIXEL);
        mLine->SetColor(sf::Color(255, 214, 96));
        mText.clear();
    }
    // The empty text forces the first line to be set even for a score of 0, which equals the
    // initial mShownScore and would otherwise count as unchanged.
    if (mText.empty() || score != mShownScore) {
        mShownScore = score;
        mText = CLocalizator::GetSingleton()->GetText("ARCADE_SCORE") + L": " + std::to_wstring(score);
        mLine->SetText(mText);
    }
    if (!mWindow->GetVisible())
        mWindow->SetVisible(true);
}

bool CScoreDisplay::IsShown() const
{
    return mWindow && mWindow->GetVisible();
}

} // namespace GUI
