#pragma once
// BRANNOC_CHECK: the game's invariant check. Unlike assert it stays on in every build (Debug, Release,
// RelWithDebInfo): a broken invariant prints where and what to standard error and aborts, so a fault shows the
// same way in a player's build as in a developer's. Use it for the conditions that must stop the program
// (a singleton built twice, a pool handed a foreign node); bad input gets a message and a default instead.

#include <cstdio>
#include <cstdlib>

namespace Check {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line)
{
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    fflush(stderr);
    std::abort();
}

} // namespace Check

#define BRANNOC_CHECK(condition) ((condition) ? static_cast<void>(0) : ::Check::Fail(#condition, __FILE__, __LINE__))
