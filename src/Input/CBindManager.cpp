#include "Input/CBindManager.h"

namespace System::Input {

void CBindManager::ReleaseKeys()
{
}

} // namespace System::Input
