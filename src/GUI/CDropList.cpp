/*
 * Turns one button into a choice list by stretching the widget over its options and shrinking it
 * back. Each option's click callback carries its own text to SetSelectedOption, and the selection
 * is kept only as the caption of the selected button. ShowList and HideList are inverse scalings
 * by the same row count, with mListShown guarding against doing either twice. UpdateSprites then
 * derives the buttons' visibility from that flag on each layout visit.
 */
#include "GUI/CDropList.h"

#include "GUI/CButton.h"
#include "GUI/CRoot.h"

namespace GUI {

namespace {
constexpr unsigned DROP_LIST_CHILD_LAYER_STEP = 1;
constexpr float FULL = 100.f;
constexpr float PERCENT = 0.01f;
} // namespace

CDropList::CDropList(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_DROP_LIST, parent, layer)
{
    // Must precede CreateButton, which reads the step: a list on layer 10 puts its button on layer
    // 9.
    mChildLayerStep = DROP_LIST_CHILD_LAYER_STEP;
    mSelected = CreateButton(name + "_selected");
    mSelected->SetPosition(0.f, 0.f, FULL, FULL, UNIT_PERCENT, false);
    mSelected->mClickCallback = MakeDelegate(this, &CDropList::ShowList);
}

void CDropList::SetImage(const std::string& normal, const std::string& hover)
{
    mSelected->SetImage(normal, hover, "");
}

void CDropList::SetCaptionPadding(float left, float right)
{
    mCaptionRight = right;
    mSelected->SetPadding(left, 0.f, right, 0.f, UNIT_PERCENT);
}

void CDropList::SetFont(const std::string& font, float size, guiUnit unit)
{
    mSelected->SetFont(font, size, unit);
}

void CDropList::SetColor(const sf::Color& color)
{
    mSelected->SetColor(color);
}

void CDropList::SetCenter(bool center)
{
    mSelected->SetCenter(center);
}

void CDropList::SetOptionImage(const std::string& normal, const std::string& hover)
{
    mOptionImage[0] = normal;
    mOptionImage[1] = hover;
}

void CDropList::SetOptionFont(const std::string& font, float size, guiUnit unit)
{
    mOptionFont = font;
    mOptionFontSize[unit] = size;
}

void CDropList::AddOption(const std::wstring& text)
{
    // HideList divides the height by the current option count plus one, so the count must not
    // change while open: a list opened with 3 options grew by 4 and must shrink by 4.
    if (mListShown)
        return;
    const CButton* previous = mOptions.empty() ? mSelected : mOptions.back();
    CButton* option = CreateButton(mName + std::to_string(mOptions.size()), true, OPTION_LAYER);
    // The getters answer fractions while SetPosition takes percent, hence the factor. Closed, the
    // first option lands at 100, the second at 200; ShowList places them all anew.
    option->SetPosition(0.f, (previous->GetSize(UNIT_PERCENT).y + previous->GetPosition(UNIT_PERCENT).y) * FULL, FULL,
                        FULL, UNIT_PERCENT, false);
    option->SetImage(mOptionImage[0], mOptionImage[1], "");
    option->SetFont(mOptionFont, mOptionFontSize[UNIT_PERCENT], UNIT_PERCENT);
    option->SetFont(mOptionFont, mOptionFontSize[UNIT_PIXEL], UNIT_PIXEL);
    option->SetColor(mOptionColor);
    option->SetCenter(mOptionCentered);
    option->SetText(text);
    option->mClickCallbackArg = MakeDelegate(this, &CDropList::SetSelectedOption);
    option->mClickArgument = text;
    mOptions.push_back(option);
}

void CDropList::SetSelectedOption(const std::wstring& text)
{
    mSelected->SetText(text);
}

std::wstring CDropList::GetSelectedOption() const
{
    return mSelected->GetText();
}

int CDropList::GetSelectedIndex() const
{
    // Compares captions, so of two options with equal text the first is reported.
    const std::wstring selected = mSelected->GetText();
    for (size_t i = 0; i < mOptions.size(); ++i)
        if (mOptions[i]->GetText() == selected)
            return static_cast<int>(i);
    return -1;
}

void CDropList::ShowList()
{
    if (mListShown)
        return;
    // One extra row for the selected button. With 3 options and a height of 0.05, the list grows
    // to 0.2 and each row takes 25 percent, so a row stays as tall as the closed list.
    const float rows = static_cast<float>(mOptions.size() + 1);
    const float h = FULL / rows;
    mSelected->SetPosition(0.f, 0.f, FULL, h, UNIT_PERCENT, false);
    SetHeight(GetSize(UNIT_PERCENT).y * rows, GetSize(UNIT_PIXEL).y * rows);
    for (size_t i = 0; i < mOptions.size(); ++i)
        mOptions[i]->SetPosition(0.f, static_cast<float>(i + 1) * h, FULL, h, UNIT_PERCENT, false);
    mListShown = true;
    MarkChanged();
    CRoot::GetSingleton()->SetActiveObject(this);
}

void CDropList::HideList()
{
    if (!mListShown)
        return;
    const float rows = static_cast<float>(mOptions.size() + 1);
    SetHeight(GetSize(UNIT_PERCENT).y / rows, GetSize(UNIT_PIXEL).y / rows);
    mSelected->SetPosition(0.f, 0.f, FULL, FULL, UNIT_PERCENT, false);
    mListShown = false;
    MarkChanged();
}

bool CDropList::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    if (event == MOUSE_CAPTURE_LOST)
        HideList();
    return false;
}

void CDropList::UpdateSprites(float)
{
    mSelected->SetVisible(mVisible, true);
    for (CButton* option : mOptions)
        option->SetVisible(mVisible && mListShown, true);
    // A left padding set on the drop list indents its buttons' captions instead.
    for (guiUnit unit : {UNIT_PERCENT, UNIT_PIXEL}) {
        const float left = TakeLeftPadding(unit);
        if (left == 0.f)
            continue;
        // SetPadding expects percent but the stored value is a fraction: 0.05 becomes 5 again. It
        // replaces all four sides, so the caption's right margin is passed along.
        const float given = unit == UNIT_PERCENT ? left / PERCENT : left;
        mSelected->SetPadding(given, 0.f, unit == UNIT_PERCENT ? mCaptionRight : 0.f, 0.f, unit);
        for (CButton* option : mOptions)
            option->SetPadding(given, 0.f, 0.f, 0.f, unit);
    }
}

} // namespace GUI
