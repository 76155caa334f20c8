#include "Utils/CSingletonCleaner.h"

#include "Utils/Check.h"
#include "Utils/Services.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

CSingletonCleaner* CSingletonCleaner::msInstance = nullptr;

namespace {

// Read only once the object is built: while its base registers it, its type is still the base's.
std::string TypeName(const CCleanupable& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    free(demangled);
    return name;
}

} // namespace

CSingletonCleaner::CSingletonCleaner()
{
    fprintf(stderr, "CSingletonCleaner::CSingletonCleaner()\n");
    msInstance = this;
}

CSingletonCleaner::~CSingletonCleaner()
{
    fprintf(stderr, "CSingletonCleaner::~CSingletonCleaner()\n");
    BRANNOC_CHECK(msInstance);
    // The program's end: a Cleanup() may still ask for a service that went before it (the GUI root deletes itself),
    // as before the root built them.
    Services::SetBuilt(false);
    // Pop only after each call returns: a Cleanup() may still reach other singletons.
    while (!mObjects.empty()) {
        if (mCleaning)
            mCleaning(TypeName(*mObjects.back()));
        mObjects.back()->Cleanup();
        mObjects.pop_back();
    }
    msInstance = nullptr;
}

CSingletonCleaner* CSingletonCleaner::GetSingleton()
{
    BRANNOC_CHECK(msInstance && "CSingletonCleaner should be created in main and not accesed otherwise");
    return msInstance;
}

void CSingletonCleaner::Register(CCleanupable* object)
{
    mObjects.push_back(object);
}

void CSingletonCleaner::Unregister(CCleanupable* object)
{
    std::erase(mObjects, object);
}

std::vector<std::string> CSingletonCleaner::Names() const
{
    std::vector<std::string> names;
    names.reserve(mObjects.size());
    for (const CCleanupable* object : mObjects)
        names.push_back(TypeName(*object));
    return names;
}
