#pragma once
// One square tile of a map: its tile type's code, as read (written back as it stands, even when no type has it).
// A map of 1024 x 1024 tiles has a million of them, so a tile is two pointers: its code is one of the map's
// codes, kept once each, and the tiles of one read (or one growing resize) lie in one block the map owns.
// A tile has no picture of its own: the map's tile drawer (CTileDrawer) shows the tiles under the view with a
// few displayables it hands from tile to tile. While a tile is shown, GetDisplayable answers the displayable
// showing it.

#include <string>

class CDisplayable;

namespace Map {

class CTile
{
public:
    // Tiles lie under everything else of the world.
    static constexpr float OVERLAP_SCALE = 1.01f;

    // The empty code, until the map gives the tile its own.
    CTile() = default;
    CTile(const CTile&) = delete;
    CTile& operator=(const CTile&) = delete;

    const std::string& GetCode() const { return *mCode; }
    // The displayable showing the tile, a little larger than a tile so that neighbours leave no gap; null while
    // the tile is not shown.
    CDisplayable* GetDisplayable() const { return mDisplayable; }

private:
    friend class CMap;
    friend class CTileDrawer;
    static inline const std::string NO_CODE;
    // One of the map's codes.
    const std::string* mCode = &NO_CODE;
    CDisplayable* mDisplayable = nullptr;
};

} // namespace Map
