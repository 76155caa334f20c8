#pragma once
// The program's built-in self-tests (pools, counting and safe pointers, geometry), run by the command line's
// "--tests" before the game and "--tests-only" instead of it. A failed check stops the program with an assertion.

class CTests
{
public:
    static void RunAll();
};
