// Fuzz target of the atlas reader: the bytes are an image's ".atlas" file of rectangles, loaded as the resource
// registry loads it, and every rectangle is asked for, with indices on either side of the list.

#include "FuzzSupport.h"
#include "ResourceManager/CImageAtlas.h"

#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, std::string> params{{"name", FuzzSupport::WriteInput("input.atlas", data, size)}};
    System::Resource::CImageAtlas atlas;
    if (atlas.Load(params)) {
        const int count = static_cast<int>(atlas.mRects.size());
        for (int index = -1; index <= count; ++index)
            atlas.GetImage(index);
    }
    return 0;
}
