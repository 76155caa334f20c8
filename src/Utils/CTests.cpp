/*
 * Runs the memory self-tests before the geometry ones, announcing the start on stderr.
 */
#include "Utils/CTests.h"

#include "Utils/CUtilsTests.h"
#include "Utils/Memory/MemoryTests.h"

#include <cstdio>

void CTests::RunAll()
{
    fprintf(stderr, "Running all tests\n");
    Memory::Tests::RunAll();
    CUtilsTests::RunAll();
}
