#pragma once
// A widget showing a block of text.

#include "GUI/CGUIObject.h"

namespace GUI {

class CTextArea : public CGUIObject
{
public:
    using CGUIObject::CGUIObject;

    void SetText(const std::wstring& text) { mText = text; }
    const std::wstring& GetText() const { return mText; }

protected:
    std::wstring mText;
};

} // namespace GUI
