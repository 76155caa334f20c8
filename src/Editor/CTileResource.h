#pragma once
// A palette entry of the map editor that paints one tile picture: its preview covers the tile under the
// cursor, and holding the button paints every tile the cursor passes. Owned by the editor's tile palette.

#include "GUI/Editor/IEditorResource.h"

#include <string>

class CTileResource : public IEditorResource
{
public:
    explicit CTileResource(const std::string& file) : mFile(file) {}

    void ConfigureButton(GUI::CButton* button) override;
    void PrepareDisplayable(CDisplayable* preview) override;
    void UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                           bool foreground) override;
    bool Place(Vector2<float> position, float rotation, float scale, bool foreground) override;
    bool ContinuousPlacement() override { return true; }
    const std::string& GetName() const override { return mFile; }

private:
    std::string mFile;
};
