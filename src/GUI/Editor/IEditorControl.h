#pragma once
// What the editor's side window (GUI::CEditorScreens) asks of the map editor, which lives above the interface
// layer and implements this. The editor hands itself to the side window when it starts.

class CEditorResourceSet;
class IEditorResource;

namespace GUI {

class IEditorControl
{
public:
    // The modes in the order the side window lists them; the editor's own enumeration has the same values.
    static constexpr int MODE_COUNT = 5;
    // The palette pages: tiles, decorations, objects.
    static constexpr int PAGE_COUNT = 3;

    virtual ~IEditorControl() = default;
    virtual int GetMode() const = 0;
    virtual void SetMode(int mode, bool backToModify) = 0;
    // Null for a page out of range.
    virtual CEditorResourceSet* GetPalette(int page) = 0;
    virtual void SetSelected(IEditorResource* entry) = 0;
    virtual IEditorResource* GetSelected() const = 0;
    // In percent of the window: where the mouse edits the map.
    virtual void SetEditorWorkspace(float left, float top, float right, float bottom) = 0;
    // Whether a map is current: the hint says how to get one when none is.
    virtual bool HasMap() const = 0;
    // The side window's leave button: leaves for the main menu, asking first when changes are not saved.
    virtual void RequestLeave() = 0;
    // Leaves at once, dropping what was not saved (the question's answer).
    virtual void Leave() = 0;
};

} // namespace GUI
