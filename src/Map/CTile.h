#pragma once
// One square tile of a map: its tile type's code, its place, and the displayable that shows the type's picture.
// The map (CMap) makes every tile when it reads its file and gives them their displayables the first time it
// becomes current (so that tools reading every map, as the resource check, make no sprites); it owns them for its
// whole life and shows only the tiles under the view (CMap::CullVisibility).

#include <string>

class CDisplayable;

namespace Map {

class CTile
{
public:
    // Tiles lie under everything else of the world.
    static constexpr float OVERLAP_SCALE = 1.01f;

    explicit CTile(const std::string& code) : mCode(code) {}
    ~CTile();
    CTile(const CTile&) = delete;
    CTile& operator=(const CTile&) = delete;

    // Shows the cell index of the image (a negative one: the whole image), hidden until culling shows it, a
    // little larger than a tile so that neighbours leave no gap.
    void InitializeTile(const std::string& image, int index);
    // In tiles; kept for the displayable made later.
    void SetPosition(float x, float y);
    void SetVisible(bool visible);

    const std::string& GetCode() const { return mCode; }
    CDisplayable* GetDisplayable() const { return mDisplayable; }

private:
    CDisplayable* mDisplayable = nullptr;
    std::string mCode;
    float mX = 0.f;
    float mY = 0.f;
};

} // namespace Map
