/*
 * Holds one process-wide flag, false until SetByRoot changes it.
 */
#include "Platform/StepOrder.h"

namespace {

bool gByRoot = false;

} // namespace

namespace StepOrder {

bool ByRoot()
{
    return gByRoot;
}

void SetByRoot(bool byRoot)
{
    gByRoot = byRoot;
}

} // namespace StepOrder
