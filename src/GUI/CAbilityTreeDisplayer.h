#pragma once
// The widget that shows one ability tree of one player in the abilities window. Owned by its tab window; the
// game screens build it. Here only its rebuild flag, which a switch of key map sets so that the tree relabels
// its keys in its next update.

#include "GUI/CGUIObject.h"

namespace GUI {

class CAbilityTreeDisplayer : public CGUIObject
{
public:
    using CGUIObject::CGUIObject;

    bool mNeedsRebuild = false;
};

} // namespace GUI
