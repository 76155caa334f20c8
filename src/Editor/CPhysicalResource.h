#pragma once
// A palette entry of the map editor that places one object template (a door, a monster, an item, a lair, a
// character, an obstacle, a wall or a hook) at the cursor, turned as the editor says. Its button carries the
// template's file name as a caption, one word a line. Owned by the editor's object palette; the template is the
// resource registry's.

#include "GUI/Editor/IEditorResource.h"
#include "Utils/DataFiles.h"

#include <string>

class CPhysicalTemplate;

class CPhysicalResource : public IEditorResource
{
public:
    static constexpr const char* INVISIBLE_WALL = "invisible-wall";
    static constexpr const char* INVISIBLE_WALL_IMAGE = DataFiles::INVISIBLE_WALL_IMAGE;

    // The template may be null: the entry then previews white at scale 1 and places nothing.
    CPhysicalResource(const std::string& file, CPhysicalTemplate* templ) : mFile(file), mTemplate(templ) {}

    void ConfigureButton(GUI::CButton* button) override;
    void PrepareDisplayable(CDisplayable* preview) override;
    void UpdateDisplayable(CDisplayable* preview, Vector2<float> position, float rotation, float scale,
                           bool foreground) override;
    bool Place(Vector2<float> position, float rotation, float scale, bool foreground) override;
    bool ContinuousPlacement() override { return false; }
    const std::string& GetName() const override { return mFile; }

    // The button's caption: the file name without folders and extension, one "-"-separated word a line.
    static std::wstring Caption(const std::string& file);
    bool IsInvisibleWall() const;

private:
    std::string mFile;
    CPhysicalTemplate* mTemplate;
};
