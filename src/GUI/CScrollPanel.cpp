/*
 * Scrolls its children by an offset computed from the step values of up to two bars. UpdateSprites
 * first lets UpdateContentSize measure the descendants, then derives the offset and hands it to
 * each direct child. The content is measured again only when a bar's step value has changed.
 */
#include "GUI/CScrollPanel.h"

#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"

#include <algorithm>
#include <vector>

namespace GUI {

CScrollPanel::CScrollPanel(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_SCROLL_PANEL, parent, layer)
{
    SetChildsClipping(true);
}

void CScrollPanel::UpdateContentSize()
{
    bool moved = false;
    if (mHorizontalBar && mHorizontalBar->GetStepValue() != mLastBarValues.x) {
        mLastBarValues.x = mHorizontalBar->GetStepValue();
        moved = true;
    }
    if (mVerticalBar && mVerticalBar->GetStepValue() != mLastBarValues.y) {
        mLastBarValues.y = mVerticalBar->GetStepValue();
        moved = true;
    }
    if (!moved)
        return;
    // Starting from the inner size keeps the content at least as large as the view, so the scroll
    // range cannot become negative.
    mContentSize = {GetInnerRect().GetWidth(), GetInnerRect().GetHeight()};
    // Breadth first over every descendant, without the present scroll offset.
    std::vector<const CGUIObject*> queue(mChildren.begin(), mChildren.end());
    // Walked by index because the insert below may reallocate the queue and invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i) {
        const CGUIObject* d = queue[i];
        mContentSize.x = std::max(mContentSize.x,
                                  d->GetGlobalPosition().x + d->GetGlobalSize().x - mOffset.x - GetGlobalPosition().x);
        mContentSize.y = std::max(mContentSize.y,
                                  d->GetGlobalPosition().y + d->GetGlobalSize().y - mOffset.y - GetGlobalPosition().y);
        queue.insert(queue.end(), d->GetChildren().begin(), d->GetChildren().end());
    }
}

bool CScrollPanel::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    if (event == MOUSE_PRESS_LEFT)
        CRoot::GetSingleton()->SetActiveObject(this);
    return false;
}

void CScrollPanel::UpdateSprites(float)
{
    // Must run before the offset is reset, since it subtracts the previous offset from the
    // positions.
    UpdateContentSize();
    mOffset = {0.f, 0.f};
    if (mHorizontalBar)
        mOffset.x = -mHorizontalBar->GetStepValue() * (mContentSize.x - GetInnerRect().GetWidth());
    // With content 500 high, a view of 200 and a step value of 0.5, the offset is -150; at 1 it is
    // -300, which brings the content's end into view.
    if (mVerticalBar)
        mOffset.y = -mVerticalBar->GetStepValue() * (mContentSize.y - GetInnerRect().GetHeight());
    for (CGUIObject* child : mChildren)
        child->SetScrollOffset(mOffset);
}

} // namespace GUI
