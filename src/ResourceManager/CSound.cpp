#include "ResourceManager/CSound.h"

#include "Platform/IConsoleOutput.h"
#include "Platform/SoundSize.h"
#include "Utils/StringUtils.h"
#include "VFS/VFSReader.h"

#include <cstdlib>
#include <unordered_set>

namespace System::Resource {

bool CSound::Load(std::map<std::string, std::string>& params)
{
    const std::string name = params["name"];
    IO::VFSFile file = IO::VFSReader::GetSingleton()->GetFile(name);
    if (!file.mData)
        return false;
    // The header is checked first: a small file may claim more samples than memory holds.
    std::string refused;
    const bool decoded =
        file.mLength > 0 && Platform::DecodeSound(file.mData, size_t(file.mLength), mBuffer, refused, &mShare);
    delete[] file.mData;
    // A sound past the budget is named once, however often it is asked for (the budget's refusals begin so).
    static std::unordered_set<std::string> reportedPastBudget;
    const bool pastBudget = refused.rfind("sounds held together", 0) == 0;
    if (!refused.empty() && (!pastBudget || reportedPastBudget.insert(name).second))
        IConsoleOutput::Get().Print(L"ERROR: the sound " + StringUtils::WidenBytes(name) + L" is not loaded: " +
                                    StringUtils::WidenBytes(refused));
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
