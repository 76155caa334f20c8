#pragma once
// A font resource, keyed in the registry by its path, a colon and a character size ("data/GUI/font-menu.ttf:18").
// The registry owns it and hands out its sf::Font part (CResourceManager::GetFont) to texts and widgets. The
// window library renders any size from one loaded face, so the size is only remembered for those who ask.

#include "ResourceManager/IResource.h"

#include <SFML/Graphics/Font.hpp>

namespace System::Resource {

class CFont : public IResource, public sf::Font
{
public:
    static constexpr unsigned DEFAULT_CHAR_SIZE = 30;

    std::string GetType() override { return "sf::Font"; }
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

    // The size from the name, else from "charsize", else 30.
    unsigned mCharSize = DEFAULT_CHAR_SIZE;
    // The file's name without the size, once loaded.
    std::string mFile;
};

} // namespace System::Resource
