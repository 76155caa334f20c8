#pragma once
// The built-in self-tests of the pools, counting pointers and safe pointers, run by "--tests" and "--tests-only"
// through CTests::RunAll. Each test writes a line naming itself and then "passed!"; a failed check stops the
// program with an assertion.

namespace Memory {
namespace Tests {

void RunAll();

} // namespace Tests
} // namespace Memory
