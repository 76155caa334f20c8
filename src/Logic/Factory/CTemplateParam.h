#pragma once
// The parameters of one object placed on a map: a value per key ("perm-effect", "cond", "on-open",
// "monster-count"), read from the map file by the object's template (ReadParam), applied to every object created
// from the placement (Parametrise) and written back when the map is saved (SerializeParam). A key is present only
// when its element was. The placed-object descriptor owns the record, and the record owns the effect handles and
// conditions it holds; objects made from the placement only point at them.

#include "Logic/Conditions/CCondition.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>

class CEffectHandle;

class CTemplateParam
{
public:
    CTemplateParam() = default;
    ~CTemplateParam();
    CTemplateParam(const CTemplateParam&) = delete;
    CTemplateParam& operator=(const CTemplateParam&) = delete;

    bool Has(const std::string& key) const { return mValues.count(key) != 0; }
    // Null when the key is missing or holds another kind of value.
    CEffectHandle* GetEffect(const std::string& key) const;
    CCondition* GetCondition(const std::string& key) const;
    // The default when the key is missing.
    int GetInt(const std::string& key, int def) const;

    // Each replaces (and frees) what the key held; the record takes ownership.
    void SetEffect(const std::string& key, CEffectHandle* effect);
    void SetCondition(const std::string& key, std::unique_ptr<CCondition> condition);
    void SetInt(const std::string& key, int value);
    // Reads the condition of node's child element named key, when there is one, and keeps it under that key.
    void ReadCondition(CXml& xml, CXml::Node* node, const char* key);

    // Writes an effect as the element it was read from: console effects in full (the reader reads them back the
    // same), others as the effect writer's comment, since only console effects can be written back.
    static void WriteEffect(std::ostream& out, const char* element, CEffectHandle* effect, int indent);
    // Whether the effect is a console effect, the one kind WriteEffect writes back in full; false for none.
    static bool IsConsoleEffect(const CEffectHandle* effect);

private:
    struct SValue
    {
        CEffectHandle* mEffect = nullptr;
        std::unique_ptr<CCondition> mCondition;
        int mInt = 0;
    };
    void Release(SValue& value);

    std::map<std::string, SValue> mValues;
};
