#pragma once
// What the logic controller (CLogic) asks of the map editor, which lives above the world: to start on the editor's
// side window (its palettes, its input), to take Escape while the console is closed (it answers its open question,
// or steps back through a menu shown over it; without either Escape opens the console), whether the game may leave the
// editor now (a console line starting a game, going back to the main menu or quitting: with unsaved changes the editor
// asks first and leaves on the answer), and to stop when the game leaves the editor by other ways than the editor's
// own: the input, the view and the mouse are the game's again. The editor (Editor/CEditor) implements it and the
// composition root hands it to the logic controller (CLogic::SetEditor); a controller handed none (a test) opens the
// editor screen with no editor behind it.

#include <functional>

namespace GUI {
class CEditorScreens;
}

class IMapEditor
{
public:
    virtual void StartEditing(GUI::CEditorScreens* screens) = 0;
    // Whether the editor took the key (it had a question open).
    virtual bool EscapePressed() = 0;
    virtual void StopEditing() = 0;
    // True when leaving loses nothing; otherwise the editor asks, runs leave when the user agrees, and answers false.
    virtual bool AskBeforeLeaving(std::function<void()> leave) = 0;

protected:
    ~IMapEditor() = default;
};
