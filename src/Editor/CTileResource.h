#pragma once
// A palette entry of the map editor that paints one tile picture: its preview covers the tile under the
// cursor, and holding the button paints every tile the cursor passes. Owned by the editor's tile palette.

#include "Editor/CImageResource.h"

#include <string>

class CTileResource : public CImageResource
{
public:
    explicit CTileResource(const std::string& file) : CImageResource(file) {}

    void PrepareDisplayable(CDisplayable* preview) override;
    void UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                           bool foreground) override;
    bool Place(Vector2<float> position, float rotation, float scale, bool foreground) override;
    bool ContinuousPlacement() override { return true; }
};
