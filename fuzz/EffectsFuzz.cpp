// Fuzz target of the effect compiler and of "calc" expressions: the bytes are an effect file, compiled from its root
// element the way owners hand their effect elements over; every node that holds a computed value is then evaluated
// with and without a caster, every console effect is written back, and every parameter node is looked up.

#include "FuzzSupport.h"
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/CXml.h"

#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CEffectManager* manager = CEffectManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("effect.xml", data, size);
    CXml xml(path, "effect");
    if (!xml.GetRootNode())
        return 0;

    std::unique_ptr<CEffectHandle> handle(manager->LoadEffect(xml, xml.GetRootNode()));

    // A player's batch with two exported levels, one of them under a name the expressions may use.
    static CPinnedAbilityBatch batch(nullptr);
    if (batch.mExportedAbilities.empty()) {
        batch.mExportedAbilities.resize(2);
        batch.mExportedAbilities[0].mExportName = "fireball";
        batch.mExportedAbilities[0].mLevel = 3.0;
        batch.mExportedAbilities[1].mExportName = "a b";
    }
    Memory::RefCntPtr<CExecutionContext> caster = new CExecutionContext;
    caster->mAspects.Set(Aspects::level, 4.f);
    caster->SetPinnedBatch(&batch);
    Memory::RefCntPtr<CExecutionContext> monster = new CExecutionContext;

    for (size_t i = 0; i < manager->mNodes.size(); ++i) {
        const SEffectNode& node = manager->mNodes[i];
        node.mComputed.Evaluate(caster);
        node.mComputed.Evaluate(monster);
        node.mComputed.Evaluate(nullptr);
        for (int param = -1; param >= -EffectTypes::paramTypeCount; --param)
            manager->GetParamNode(static_cast<int>(i), static_cast<EffectTypes::ParamType>(param));
    }
    if (handle) {
        std::ostringstream out;
        manager->Serialize(handle->GetOffset(), out, 1);
    }

    // Every input starts from an empty manager, so that a run does not depend on the inputs before it.
    manager->mNodes.clear();
    manager->mTags.clear();
    return 0;
}
