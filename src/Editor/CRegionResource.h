#pragma once
// The map editor's region entry, which places a trigger region of the editor's scale at a point, outlined once
// placed; its preview is a square of side √2 times the scale around the cursor. The editor owns it; no palette page
// lists it and the editor's click never places it, so only code calls its Place.

#include "GUI/Editor/IEditorResource.h"

#include <string>

class CPrimitiveClass;

class CRegionResource : public IEditorResource
{
public:
    // The outline's style is the debug-shape class "region".
    explicit CRegionResource(const CPrimitiveClass* style) : mStyle(style) {}

    void ConfigureButton(GUI::CButton* button) override;
    void PrepareDisplayable(CDisplayable*) override {}
    void UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                           bool foreground) override;
    bool Place(Vector2<float> position, float rotation, float scale, bool foreground) override;
    bool ContinuousPlacement() override { return false; }
    const std::string& GetName() const override { return mName; }

private:
    const CPrimitiveClass* mStyle;
    std::string mName = "region";
};
