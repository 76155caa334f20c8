#include "Logic/Factory/CTemplateParam.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"

CTemplateParam::~CTemplateParam()
{
    for (auto& entry : mValues)
        delete entry.second.mEffect;
}

CEffectHandle* CTemplateParam::GetEffect(const std::string& key) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : it->second.mEffect;
}

void CTemplateParam::SetEffect(const std::string& key, CEffectHandle* effect)
{
    SValue& value = mValues[key];
    if (value.mEffect != effect)
        delete value.mEffect;
    value.mEffect = effect;
}

int CTemplateParam::GetInt(const std::string& key, int def) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? def : it->second.mInt;
}

void CTemplateParam::SetInt(const std::string& key, int value)
{
    mValues[key].mInt = value;
}

void CTemplateParam::WriteEffect(std::ostream& out, const char* element, CEffectHandle* effect, int indent)
{
    if (!effect)
        return;
    const int offset = effect->GetOffset();
    const std::vector<SEffectNode>& nodes = CEffectManager::GetSingleton()->mNodes;
    if (offset < 0 || static_cast<size_t>(offset) >= nodes.size() || nodes[offset].mValue != EffectTypes::console) {
        effect->Serialize(out, indent);
        return;
    }
    const std::string tabs(static_cast<size_t>(indent < 0 ? 0 : indent) + 1, '\t');
    out << tabs << "<" << element << " type=\"console\"><text>";
    effect->Serialize(out, indent + 1);
    out << "</text></" << element << ">\n";
}
