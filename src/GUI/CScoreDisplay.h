#pragma once
// The arcade score over play: one line at the top middle of the screen, the localized "ARCADE_SCORE", a colon and
// the score. The game flow owns it and hands it, every step and at every change of state, whether it is shown and
// the score; its window is made on the first showing and its text is set again only when the score changed. The
// widgets belong to the widget tree.

#include <string>

namespace GUI {

class CTextArea;
class CWindow;

class CScoreDisplay
{
public:
    static constexpr float WIDTH = 320.f;
    static constexpr float HEIGHT = 40.f;
    static constexpr float FONT_SIZE = 26.f;

    void Update(bool shown, unsigned score);
    // The text now shown; empty before the first showing.
    const std::wstring& GetText() const { return mText; }
    bool IsShown() const;

private:
    CWindow* mWindow = nullptr;
    CTextArea* mLine = nullptr;
    std::wstring mText;
    unsigned mShownScore = 0;
};

} // namespace GUI
