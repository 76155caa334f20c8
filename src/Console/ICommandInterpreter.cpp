/*
 * Reaches the interpreter through the engine's providers, naming no concrete class here.
 */
#include "Console/ICommandInterpreter.h"

#include "Platform/EngineProviders.h"

ICommandInterpreter& ICommandInterpreter::Get()
{
    return IEngineProviders::Get().Interpreter();
}
