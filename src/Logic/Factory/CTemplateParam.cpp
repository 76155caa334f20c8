#include "Logic/Factory/CTemplateParam.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Quests/CCondition.h"

CTemplateParam::~CTemplateParam()
{
    for (auto& [key, value] : mValues)
        Release(value);
}

void CTemplateParam::Release(SValue& value)
{
    if (value.mEffect)
        value.mEffect->Drop();
    value.mEffect = nullptr;
    value.mCondition.reset();
}

CEffectHandle* CTemplateParam::GetEffect(const std::string& key) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : it->second.mEffect;
}

CCondition* CTemplateParam::GetCondition(const std::string& key) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : it->second.mCondition.get();
}

int CTemplateParam::GetInt(const std::string& key, int def) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? def : it->second.mInt;
}

void CTemplateParam::SetEffect(const std::string& key, CEffectHandle* effect)
{
    SValue& value = mValues[key];
    if (value.mEffect == effect)
        return;
    Release(value);
    value.mEffect = effect;
}

void CTemplateParam::SetCondition(const std::string& key, std::unique_ptr<CCondition> condition)
{
    SValue& value = mValues[key];
    Release(value);
    value.mCondition = std::move(condition);
}

void CTemplateParam::SetInt(const std::string& key, int value)
{
    SValue& slot = mValues[key];
    Release(slot);
    slot.mInt = value;
}
