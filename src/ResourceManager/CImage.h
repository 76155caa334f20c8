#pragma once
// An image resource.

namespace System::Resource {

class CImage
{
public:
    // Set by "--resource-check": images read their bytes without decoding them.
    static inline bool dontLoadDataHack = false;
};

} // namespace System::Resource
