#include "Console/ICommandInterpreter.h"

#include "Platform/EngineProviders.h"

ICommandInterpreter& ICommandInterpreter::Get()
{
    return *SEngineProviders::ms.mInterpreter();
}
