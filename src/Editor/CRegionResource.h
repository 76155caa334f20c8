#pragma once
// The palette entry of the map editor that places a trigger region: a square the size of the editor's scale
// around the cursor, outlined while it is previewed and once placed. The editor owns it and lists it first on
// the object page.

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
