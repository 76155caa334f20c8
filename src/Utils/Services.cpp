/*
 * Keeps two program-wide flags and turns a request for an absent service into an error on stderr,
 * followed by an SMissing exception or an abort, as ThrowOnMissing last chose.
 */
#include "Utils/Services.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

namespace {

bool gBuilt = false;
bool gThrow = false;

} // namespace

namespace Services {

bool Built()
{
    return gBuilt;
}

void SetBuilt(bool built)
{
    gBuilt = built;
}

void ThrowOnMissing(bool enabled)
{
    gThrow = enabled;
}

void Missing(const std::type_info& type)
{
    int status = 0;
    // The result is allocated with malloc, hence the free; on failure it is null, which free
    // accepts, and the raw type name is printed.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : type.name();
    free(demangled);
    const std::string message = "error: " + name +
                                " was asked for after the game's services were built, but the composition root "
                                "(GameServices) never built it: a service is made there, never on first use";
    fprintf(stderr, "%s\n", message.c_str());
    fflush(stderr);
    if (gThrow)
        throw SMissing(message);
    std::abort();
}

} // namespace Services
