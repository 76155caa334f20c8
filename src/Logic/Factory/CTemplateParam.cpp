/*
 * Stores a placement's values by key and frees what they own. The setters pass through Release
 * before storing, so a key never holds an effect and a condition together. The getters search
 * without inserting, which keeps Has truthful after a failed lookup.
 */
#include "Logic/Factory/CTemplateParam.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectManager.h"

CTemplateParam::~CTemplateParam()
{
    // The map would free the conditions by itself, but the effects are raw pointers and need their
    // Drop.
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

// Only a missing key gives def: a key created for an effect answers with its stored 0.
int CTemplateParam::GetInt(const std::string& key, int def) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? def : it->second.mInt;
}

void CTemplateParam::SetEffect(const std::string& key, CEffectHandle* effect)
{
    SValue& value = mValues[key];
    // Setting the handle already held must stop here, or Release would drop it and the record
    // would keep a dangling pointer.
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

void CTemplateParam::ReadCondition(CXml& xml, CXml::Node* node, const char* key)
{
    // Without the element nothing is stored, and a condition already under the key stays.
    if (CXml::Node* element = node ? xml.GetChild(node, key) : nullptr) {
        auto condition = std::make_unique<CCondition>();
        condition->Load(xml, element);
        SetCondition(key, std::move(condition));
    }
}

void CTemplateParam::SetInt(const std::string& key, int value)
{
    SValue& slot = mValues[key];
    Release(slot);
    slot.mInt = value;
}

bool CTemplateParam::IsConsoleEffect(const CEffectHandle* effect)
{
    if (!effect)
        return false;
    const std::vector<SEffectNode>& nodes = CEffectManager::GetSingleton()->mNodes;
    const int offset = effect->GetOffset();
    // The sign is tested before the cast, since a negative offset would become a huge index. An
    // offset outside the node list counts as not a console effect.
    return offset >= 0 && static_cast<size_t>(offset) < nodes.size() && nodes[offset].mValue == EffectTypes::console;
}

void CTemplateParam::WriteEffect(std::ostream& out, const char* element, CEffectHandle* effect, int indent)
{
    if (!effect)
        return;
    if (!IsConsoleEffect(effect)) {
        effect->Serialize(out, indent);
        return;
    }
    // A negative indent counts as 0, so the element gets at least one tab: -1 gives one, 2 gives
    // three.
    const std::string tabs(static_cast<size_t>(indent < 0 ? 0 : indent) + 1, '\t');
    out << tabs << "<" << element << " type=\"console\"><text>";
    effect->Serialize(out, indent + 1);
    out << "</text></" << element << ">\n";
}
