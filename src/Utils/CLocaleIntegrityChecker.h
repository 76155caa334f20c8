#pragma once
// Compares the locale files and keys of several languages and reports every difference ("--locale-check").

#include <string>
#include <vector>

class CLocaleIntegrityChecker
{
public:
    // 1 when a difference was found, else 0.
    static int Check(const std::vector<std::string>& languages);
};
