#pragma once
// The template of walls, created by the registry's template factory for the "type" "wall"; the registry owns it.
// A wall file lists images (one is picked per wall; none makes invisible walls), a colour and a size in tiles.
// Walls are always anonymous and belong to the map itself (made whenever the map spawns its objects).

#include "Logic/CPhysicalTemplate.h"
#include "Utils/Vector2.h"

#include <string>
#include <vector>

class CWallTemplate : public CPhysicalTemplate
{
public:
    // Where walls and their previews lie while the map editor is open: over the decorations behind objects.
    static constexpr int EDITOR_Z_INDEX = 34;

    std::string GetType() override { return "CWallTemplate"; }
    void Drop() override { delete this; }

    using CPhysicalTemplate::Load;
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    bool CoreMapObject() const override { return true; }
    // The first picture at the wall's size, above the decorations behind objects; nothing for invisible walls.
    void PrepareEditorPreviewer(CDisplayable* preview) override;
    // Empties the picture list and, for a name that is not empty, makes it the only picture.
    void SetImageFilename(const std::string& image) override;

    const Vector2<float>& GetSize() const { return mSize; }
    const std::vector<std::string>& GetImages() const { return mImages; }
    void SetImages(const std::vector<std::string>& images) { mImages = images; }

private:
    std::vector<std::string> mImages;
    float mColor[4] = {1.f, 1.f, 1.f, 1.f};
    Vector2<float> mSize{1.f, 1.f};
};
