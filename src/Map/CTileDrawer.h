#pragma once
// Draws the tiles of one map that lie under the view. A map of 1024 x 1024 tiles cannot afford a displayable for
// every tile (half a gigabyte, and a million drawables walked at every frame), yet a view shows a few hundred of
// them: the drawer keeps that many displayables, unregistered, and lends them to the tiles shown, in the order
// the map shows them (row by row). It is one drawable in the tiles' layer and draws its displayables in that
// order, so the picture is that of one displayable a tile, drawn row by row. A displayable keeps its picture
// while it moves to another tile of the same type, so scrolling only moves most of them.
//
// Owned by its map (CMap makes it when the map first becomes current and deletes it with the map).

#include "Rendering/IDrawable.h"

#include <memory>
#include <string>
#include <vector>

class CDisplayable;

namespace Map {

class CTile;

class CTileDrawer : public IDrawable
{
public:
    CTileDrawer();
    ~CTileDrawer() override;

    // Shows the tile at the centre (in tiles) with a cell of the image (negative: the whole image), after the
    // tiles shown since the last Clear.
    void Show(CTile* tile, float x, float y, const std::string& image, int index);
    // Hides every tile shown; their displayables wait for the next tiles.
    void Clear();
    // Hides one tile at once (it is being replaced) until the next Clear.
    void Hide(CTile* tile);

    // Displayables made so far (the most tiles ever shown at once) and tiles shown now.
    size_t GetCapacity() const { return mSlots.size(); }
    size_t GetShownCount() const { return mShown; }
    // The displayable of a tile shown now (i below GetShownCount()), in the order the tiles are drawn.
    const CDisplayable* GetShown(size_t i) const { return mSlots[i].displayable.get(); }

    void Draw(sf::RenderWindow* window) override;
    bool AddToBatch(CSpriteBatch& batch, sf::RenderWindow& window) override;

private:
    struct SSlot
    {
        std::unique_ptr<CDisplayable> displayable;
        CTile* tile = nullptr;
        // The picture the displayable shows; an empty image: none yet.
        std::string image;
        int index = -1;
    };
    std::vector<SSlot> mSlots;
    // The first mShown slots show tiles.
    size_t mShown = 0;
    // The first slot Draw draws: the one that could not join the batch, or 0 when Draw is called alone.
    size_t mDrawFrom = 0;
};

} // namespace Map
