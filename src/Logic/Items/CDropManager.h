#pragma once
// Drop tables: which item a killed monster leaves behind.

#include "Utils/CSingleton.h"

class CDropManager : public CSingleton<CDropManager>
{
public:
    CDropManager() = default;
};
