#pragma once
// Small helpers the map editor's palette entries share: the map they place on and the layer of the preview.

class CDisplayable;

namespace Map {
class CMap;
}

namespace EditorPreview {

// The map manager's current map; null when none is loaded.
Map::CMap* CurrentMap();
// Moves the preview to the z-layer when it lies on another one.
void SetLayer(CDisplayable* preview, int z);

} // namespace EditorPreview
