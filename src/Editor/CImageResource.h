#pragma once
// What the map editor's picture entries (tiles and decorations) share: the picture's file, which names the entry
// and dresses its palette button. The kinds derive from it; the palettes own them.

#include "GUI/Editor/IEditorResource.h"

#include <string>

class CImageResource : public IEditorResource
{
public:
    explicit CImageResource(const std::string& file) : mFile(file) {}

    // The picture itself, without a hover or pressed look of its own.
    void ConfigureButton(GUI::CButton* button) override;
    const std::string& GetName() const override { return mFile; }

protected:
    std::string mFile;
};
