#pragma once
// One entry of a map editor palette: a tile picture, a decoration picture, an object template or a region. The
// entry dresses its button in the editor's side window, shows itself in the preview under the cursor and adds
// itself to the current map. The kinds live with the editor (src/Editor), which owns them through their
// palettes (CEditorResourceSet); the side window only shows them and hands a clicked one back to the editor.

#include "Utils/Vector2.h"

#include <string>

class CDisplayable;

namespace GUI {
class CButton;
}

class IEditorResource
{
public:
    // Entries are deleted through the interface by the palette that owns them.
    virtual ~IEditorResource() = default;

    // The panel has given the button its font and text colour already.
    virtual void ConfigureButton(GUI::CButton* button) = 0;
    // When the entry becomes the selection.
    virtual void PrepareDisplayable(CDisplayable* preview) = 0;
    // Every editor step while the entry is selected in placement mode; position in tiles, rotation in degrees.
    virtual void UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                                   bool foreground) = 0;
    // Adds the entry to the current map; false when nothing was placed (no map, a point outside it).
    virtual bool Place(Vector2<float> position, float rotation, float scale, bool foreground) = 0;
    // Whether holding the button while moving keeps placing (painting tiles).
    virtual bool ContinuousPlacement() = 0;
    // The name the entry is sorted and known by.
    virtual const std::string& GetName() const = 0;
};
