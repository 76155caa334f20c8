#pragma once
// Whether the game's composition root (GameServices) has built the services. Before it has, a service's
// GetSingleton() still makes it on first use: the tool modes that end the program at once and the tests that make
// only what they need. Once it has, every service exists and is never made again until the program's clean-up
// begins: asking for one that does not exist is a fault of the game's wiring, not a construction. The singleton
// accessors and the world ask Missing() then, which prints what was asked for and aborts, or, in the test program,
// throws, so that the test that asked fails and names it.

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Services {

// Thrown by Missing() in place of the abort when ThrowOnMissing(true) was set (the test program sets it).
struct SMissing : std::logic_error
{
    using std::logic_error::logic_error;
};

// Whether the root has built the services and the clean-up has not begun.
bool Built();
// The root says it has built them; the singleton clean-up says the program's end has begun.
void SetBuilt(bool built);

void ThrowOnMissing(bool enabled);

// A service asked for after the root built the services, yet never built: a message, then an abort (or SMissing).
[[noreturn]] void Missing(const std::type_info& type);

} // namespace Services
