#include "Audio/CAudioManager.h"

#include <cstdio>

namespace Audio {

CAudioManager::CAudioManager()
{
    fprintf(stderr, "CAudioManager::CAudioManager()\n");
}

} // namespace Audio
