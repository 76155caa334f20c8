#pragma once
// A drop-down choice among wide-string options (resolutions, languages, control schemes, the editor's mode),
// built from buttons: the child button "<name>_selected" shows the selected option and opens the list when
// clicked; the list shows one button per option below it ("<name>0", "<name>1", ...) and holds the mouse
// capture, so that any click elsewhere closes it and a click on an option selects it. Created through its
// parent's CreateDropList and owned by the parent; its buttons are its children. Options are only added.

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Color.hpp>
#include <string>
#include <vector>

namespace GUI {

class CButton;

class CDropList : public CGUIObject
{
public:
    // Options lie on this layer whatever the drop list's, above most screens.
    static constexpr int OPTION_LAYER = 22;

    CDropList(const std::string& name, CGUIObject* parent, unsigned layer);

    // The game's drop-list picture has a rim of 8 pixels and an arrow from 164 of its 192 pixels: captions kept
    // this far (percent of the width) from its left and right ends stay off both.
    static constexpr float PICTURE_CAPTION_LEFT = 5.f;
    static constexpr float PICTURE_CAPTION_RIGHT = 17.f;

    // The selected button's look.
    void SetImage(const std::string& normal, const std::string& hover);
    // The selected caption's margins in percent of the width (a long caption shrinks to fit between them).
    void SetCaptionPadding(float left, float right);
    void SetFont(const std::string& font, float size, guiUnit unit);
    void SetColor(const sf::Color& color);
    void SetCenter(bool center);
    // The look of options added afterwards.
    void SetOptionImage(const std::string& normal, const std::string& hover);
    void SetOptionFont(const std::string& font, float size, guiUnit unit);
    void SetOptionColor(const sf::Color& color) { mOptionColor = color; }
    void SetOptionCenter(bool center) { mOptionCentered = center; }

    // Ignored while the list is open.
    void AddOption(const std::wstring& text);
    // Any text, option or not.
    void SetSelectedOption(const std::wstring& text);
    std::wstring GetSelectedOption() const;
    // The first option equal to the selection; -1 when none is.
    int GetSelectedIndex() const;

    void ShowList();
    void HideList();
    bool IsListShown() const { return mListShown; }
    CButton* GetSelectedButton() const { return mSelected; }
    const std::vector<CButton*>& GetOptions() const { return mOptions; }

    // Losing the capture closes the list.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

private:
    CButton* mSelected = nullptr;
    std::vector<CButton*> mOptions;
    std::string mOptionImage[2];
    std::string mOptionFont;
    // As given to SetOptionFont: a percent size is not divided yet.
    float mOptionFontSize[2] = {0.f, 0.f};
    sf::Color mOptionColor = sf::Color::White;
    bool mOptionCentered = false;
    bool mListShown = false;
    float mCaptionRight = 0.f;
};

} // namespace GUI
