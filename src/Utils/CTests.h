#pragma once
// The program's built-in self-tests, run by "--tests" and "--tests-only".

class CTests
{
public:
    static void RunAll();
};
