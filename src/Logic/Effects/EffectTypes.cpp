#include "Logic/Effects/EffectTypes.h"

#include <cstdio>

namespace EffectTypes {

void PrintOutSyntax()
{
    fprintf(stderr, "<effects>\n</effects>\n");
}

} // namespace EffectTypes
