/*
 * Loads the world's role-playing rules once, when it is constructed.
 */
#include "Logic/Stats/CRPGCalc.h"

#include <cstdio>

CRPGCalc::CRPGCalc()
{
    fprintf(stderr, "CRPGCalc::CRPGCalc()\n");
    mRules.Load(RULES_FILE);
}
