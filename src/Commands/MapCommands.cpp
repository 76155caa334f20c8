#include "Commands/MapCommands.h"

const CCommands::SCommandPair MapCommands[] = {
    {nullptr, nullptr, nullptr},
};
