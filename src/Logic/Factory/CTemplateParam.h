#pragma once
// The parameters of one placed object of a map: what the map file's "obj" element holds beyond its place, keyed
// by name ("perm-effect", "cond", "on-open", "monster-count"). The template of the object reads them from the map
// (CPhysicalTemplate::ReadParam), applies them to every object made from the placement (Parametrise) and writes
// them back when the map is saved (SerializeParam). The placed-object descriptor owns the record and the effect
// handles it holds; objects made from it only refer to them.

#include <map>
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
    // Null when the key is missing or holds no effect.
    CEffectHandle* GetEffect(const std::string& key) const;
    // Takes ownership; replaces (and deletes) an earlier effect under the key.
    void SetEffect(const std::string& key, CEffectHandle* effect);

    int GetInt(const std::string& key, int def) const;
    void SetInt(const std::string& key, int value);

    // Writes an effect as the element it was read from: console effects in full (the reader reads them back the
    // same), others as the effect writer's comment, since only console effects can be written back.
    static void WriteEffect(std::ostream& out, const char* element, CEffectHandle* effect, int indent);

private:
    struct SValue
    {
        CEffectHandle* mEffect = nullptr;
        int mInt = 0;
    };
    std::map<std::string, SValue> mValues;
};
