#pragma once
// The resource registry: every loaded resource under the 64-bit hash of its name, loaded on first request.

#include "Utils/CSingleton.h"

namespace System::Resource {

class CResourceManager : public CSingleton<CResourceManager>
{
public:
    CResourceManager() = default;

    // Loads every resource of the data tree; failures count in mErrorCount.
    void ForceLoadAll(bool verbose);

    int mErrorCount = 0;
};

} // namespace System::Resource
