#pragma once
// Small helpers the map editor's palette entries share: the map they place on, the layer of the preview and the
// plate behind captions.

class CDisplayable;

namespace Map {
class CMap;
}

namespace EditorPreview {

// The plate behind the captions of object and region entries, and its look under the pointer.
constexpr const char* ENTRY_PLATE = "data/GUI/editor-entry.png";
constexpr const char* ENTRY_PLATE_HOVER = "data/GUI/editor-entry-hover.png";

// The map manager's current map; null when none is loaded.
Map::CMap* CurrentMap();
// Moves the preview to the z-layer when it lies on another one.
void SetLayer(CDisplayable* preview, int z);

} // namespace EditorPreview
