#include "Utils/CLocaleIntegrityChecker.h"

int CLocaleIntegrityChecker::Check(const std::vector<std::string>&)
{
    return 0;
}
