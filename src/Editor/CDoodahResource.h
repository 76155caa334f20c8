#pragma once
// A palette entry of the map editor that places one decoration picture (a doodah) at the cursor, turned and
// scaled as the editor says, in front of or behind the objects. Owned by the editor's decoration palette.

#include "Editor/CImageResource.h"

#include <string>

class CDoodahResource : public CImageResource
{
public:
    explicit CDoodahResource(const std::string& file) : CImageResource(file) {}

    void PrepareDisplayable(CDisplayable* preview) override;
    void UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                           bool foreground) override;
    bool Place(Vector2<float> position, float rotation, float scale, bool foreground) override;
    bool ContinuousPlacement() override { return false; }
};
