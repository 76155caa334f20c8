#pragma once
// What the logic controller (CLogic) asks of the map editor, which lives above the world: to start on the editor's
// side window (its palettes, its input), to take Escape while the console is closed (it answers its open question,
// or asks to leave for the main menu), and to stop when the game leaves the editor by other ways than the editor's
// own (a console line starting a game or going back to the main menu): the input, the view and the mouse are the
// game's again. The editor (Editor/CEditor) implements it and the composition root hands it to the logic controller
// (CLogic::SetEditor); a controller handed none (a test) opens the editor screen with no editor behind it.

namespace GUI {
class CEditorScreens;
}

class IMapEditor
{
public:
    virtual void StartEditing(GUI::CEditorScreens* screens) = 0;
    virtual void EscapePressed() = 0;
    virtual void StopEditing() = 0;

protected:
    ~IMapEditor() = default;
};
