#include "ResourceManager/CResourceManager.h"

namespace System::Resource {

void CResourceManager::ForceLoadAll(bool)
{
}

} // namespace System::Resource
