#pragma once
// The built-in self-tests of the geometry utilities, run by CTests::RunAll for "--tests" and "--tests-only".
// A failed check stops the program with an assertion naming the test.

class CUtilsTests
{
public:
    static void RunAll();
};

void AngleBetweenTests();
