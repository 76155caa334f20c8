// Fuzz target of the atlas reader: the bytes are an image's ".atlas" file of rectangles, loaded as the resource
// registry loads it. The rectangles are only read here; drawing them is the image's business.

#include "FuzzSupport.h"
#include "ResourceManager/CImageAtlas.h"

#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, std::string> params{{"name", FuzzSupport::WriteInput("input.atlas", data, size)}};
    System::Resource::CImageAtlas atlas;
    atlas.Load(params);
    return 0;
}
