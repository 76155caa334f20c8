// Fuzz target of the reader of the game's numeric rules ("rpg.xml"): the bytes are the rules file, read into a
// fresh rule set, which then answers what play asks of it: damage after each resistance, values modified by
// every aspect flag (logarithmic and inverse ones included) and the level table at and around its ends.

#include "FuzzSupport.h"
#include "Logic/Stats/CAspectBatch.h"
#include "Logic/Stats/CRPGRules.h"
#include "Logic/Stats/DamageTypes.h"
#include "Logic/Stats/EAspect.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    const std::string path = FuzzSupport::WriteInput("rpg.xml", data, size);
    CRPGRules rules;
    rules.Load(path);

    CAspectBatch values;
    for (int bit = Aspects::level; bit <= Aspects::poisonresist; bit <<= 1)
        values.Set(static_cast<Aspects::EAspect>(bit), 7.f);
    for (int type = 0; type < DamageTypes::damageTypesCount; ++type)
        rules.CalculateDamageAfterResistance(50.f, static_cast<DamageTypes::EDamageType>(type), values);
    const int flags[] = {Aspects::level, Aspects::strength | Aspects::willpower, Aspects::level | Aspects::modifierInv,
                         Aspects::speed | Aspects::modifierLog};
    for (int flag : flags) {
        rules.CalculateModifiedValue(10.f, values, flag);
        rules.CalculateModifiedValue(-1.f, values, flag);
    }
    const unsigned count = static_cast<unsigned>(rules.GetLevelCount());
    for (unsigned level : {0u, 1u, count, count + 1, 4000000000u})
        rules.GetLevelDescr(level);
    return 0;
}
