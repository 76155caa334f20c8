#pragma once
// Drop tables: which item a killed monster leaves behind. A singleton created by the game at start-up; killed
// enemies ask it for a drop where they fall. Until the drop lists are read it drops nothing and only counts the
// requests.

#include "Utils/CSingleton.h"
#include "Utils/Vector2.h"

class CPhysical;

class CDropManager : public CSingleton<CDropManager>
{
public:
    CDropManager() = default;

    // May create an item at the position, with the chance in percent; the item, or null.
    CPhysical* DropItemAt(const Vector2<float>&, int)
    {
        ++mDropRequests;
        return nullptr;
    }

    unsigned mDropRequests = 0;
};
