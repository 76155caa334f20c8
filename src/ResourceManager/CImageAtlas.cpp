#include "ResourceManager/CImageAtlas.h"

#include "ResourceManager/CImage.h"
#include "Utils/DataPaths.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <climits>
#include <cstdio>
#include <sstream>

namespace System::Resource {

CImageAtlas::~CImageAtlas()
{
    for (CImage* image : mLinkedImages)
        image->mImageAtlas = nullptr;
}

bool CImageAtlas::Load(std::map<std::string, std::string>& params)
{
    const std::string name = params["name"];
    // Each place opened once, without waiting, and read within the cap: a pipe or a device in the atlas's place, or
    // a huge file, is passed over as no atlas.
    std::string text;
    bool found = false;
    for (const std::string& path : DataPaths::Places(name)) {
        std::string why;
        found = FileUtils::ReadRegularFile(path, FileUtils::MAX_TEXT_DATA_BYTES, &text, &why);
        if (found)
            break;
        if (!FileUtils::IsMissingReason(why))
            fprintf(stderr, "WARNING: file %s is not read (it %s)\n", path.c_str(), why.c_str());
    }
    std::istringstream in(text);
    if (!found) {
        if (params.find("verbose") == params.end())
            fprintf(stderr, "error: CImageAtlas - unable to open file %s\n", name.c_str());
        return false;
    }

    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = StringUtils::TrimWhiteSpaces(line);
        if (line.empty() || line[0] == '#' || line.compare(0, 2, "//") == 0)
            continue;
        int left = 0, top = 0, width = 0, height = 0;
        if (sscanf(line.c_str(), "%d %d %d %d", &left, &top, &width, &height) != 4)
            // Kept (with the missing numbers 0) so that the rectangles after it keep their numbers.
            fprintf(stderr, "warning: CImageAtlas - line %d of %s does not hold four numbers\n", lineNumber,
                    name.c_str());
        // The right and bottom edges must be integers too: an edge past their range is a damaged line.
        const long long right = static_cast<long long>(left) + width;
        const long long bottom = static_cast<long long>(top) + height;
        if (right < INT_MIN || right > INT_MAX || bottom < INT_MIN || bottom > INT_MAX) {
            fprintf(stderr, "warning: CImageAtlas - line %d of %s holds a rectangle out of range\n", lineNumber,
                    name.c_str());
            left = top = width = height = 0;
        }
        mRects.emplace_back(left, top, left + width, top + height);
    }
    return true;
}

CImagePart CImageAtlas::GetImage(int index) const
{
    if (!mAtlas)
        return CImagePart();
    if (index >= 0 && index < static_cast<int>(mRects.size()))
        return CImagePart(mAtlas, mRects[size_t(index)]);
    return CImagePart(mAtlas, mAtlas->GetRect(index));
}

} // namespace System::Resource
