#include "Utils/CTests.h"

void CTests::RunAll()
{
}
