#pragma once
// One palette of the map editor: its entries in the order the side window shows them. The editor builds its
// three palettes (tiles, decorations, objects) once and keeps them for the rest of the run; the set owns its
// entries and deletes them with itself.

#include "GUI/Editor/IEditorResource.h"

#include <memory>
#include <vector>

class CEditorResourceSet
{
public:
    virtual ~CEditorResourceSet() = default;

    void Add(std::unique_ptr<IEditorResource> entry) { mEntries.push_back(std::move(entry)); }
    size_t GetCount() const { return mEntries.size(); }
    // Null for an index out of range.
    IEditorResource* Get(size_t index) const { return index < mEntries.size() ? mEntries[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<IEditorResource>> mEntries;
};
