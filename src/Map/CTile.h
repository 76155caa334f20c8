#pragma once
// One square tile of a map: its tile type's code, as read (written back as it stands, even when no type has it).
// A tile has no picture of its own: the map's tile drawer (CTileDrawer) shows the tiles under the view with a
// few displayables it hands from tile to tile, so a map of a million tiles costs a few dozen bytes a tile. While
// a tile is shown, GetDisplayable answers the displayable showing it.

#include <string>

class CDisplayable;

namespace Map {

class CTile
{
public:
    // Tiles lie under everything else of the world.
    static constexpr float OVERLAP_SCALE = 1.01f;

    explicit CTile(const std::string& code) : mCode(code) {}
    CTile(const CTile&) = delete;
    CTile& operator=(const CTile&) = delete;

    const std::string& GetCode() const { return mCode; }
    // The displayable showing the tile, a little larger than a tile so that neighbours leave no gap; null while
    // the tile is not shown.
    CDisplayable* GetDisplayable() const { return mDisplayable; }

private:
    friend class CTileDrawer;
    std::string mCode;
    CDisplayable* mDisplayable = nullptr;
};

} // namespace Map
