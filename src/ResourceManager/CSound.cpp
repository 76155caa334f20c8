#include "ResourceManager/CSound.h"

#include "VFS/VFSReader.h"

#include <cstdlib>

namespace System::Resource {

bool CSound::Load(std::map<std::string, std::string>& params)
{
    const std::string name = params["name"];
    IO::VFSFile file = IO::VFSReader::GetSingleton()->GetFile(name);
    if (!file.mData)
        return false;
    const bool decoded = file.mLength > 0 && mBuffer.loadFromMemory(file.mData, size_t(file.mLength));
    delete[] file.mData;
    if (!decoded)
        return false;

    const std::string period = params["period"];
    if (!period.empty()) {
        // A period that is not a number keeps the default.
        char* end = nullptr;
        const float value = strtof(period.c_str(), &end);
        if (end != period.c_str())
            mPeriod = value;
    }
    mSoundName = name;
    return true;
}

} // namespace System::Resource
