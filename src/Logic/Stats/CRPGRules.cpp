/*
 * Reads the rule constants and the level table from XML, then answers damage, modifier and level
 * questions from them without changing anything. Both formulas divide by the normalisation factor,
 * and the level formula by the reference value plus 1, so Load replaces values that would make
 * either divisor 0.
 */
#include "Logic/Stats/CRPGRules.h"

#include "Utils/CXml.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

CRPGRules::CRPGRules()
{
    mLevels.push_back({0, 0, 0});
}

void CRPGRules::Load(const std::string& path)
{
    CXml xml(path, "root");
    // Level 1 is built in, so the file's first level element describes level 2. Assigning also
    // drops the table of an earlier Load.
    mLevels.assign(1, {0, 0, 0});
    mBeyondTableLevel = {BEYOND_TABLE_XP, 0, 0};

    // Element texts; a missing element reads NaN here so that it can be told from a written 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto readFloat = [&](const char* name) {
        CXml::Node* node = xml.GetChild(nullptr, name);
        return node ? xml.GetFloat(node, "", nan) : nan;
    };

    const float factor = readFloat("normalisation-factor");
    if (!std::isfinite(factor) || factor == 0.f) {
        fprintf(stderr, "ERROR: CRPGRules::Load: %s gives no usable normalisation-factor; using 1\n", path.c_str());
        mNormalisationFactor = 1.f;
    } else {
        mNormalisationFactor = factor;
    }
    const float reference = readFloat("level-reference-value");
    if (!std::isfinite(reference) || reference == -1.f) {
        fprintf(stderr, "ERROR: CRPGRules::Load: %s gives no usable level-reference-value; using 0\n", path.c_str());
        mLevelReferenceValue = 0.f;
    } else {
        mLevelReferenceValue = reference;
    }

    if (!xml.GetRootNode())
        return;
    for (CXml::Node* level = xml.GetChild(nullptr, "level"); level; level = xml.GetSibl(level, "level")) {
        auto readInt = [&](const char* name, std::int32_t fallback) {
            CXml::Node* node = xml.GetChild(level, name);
            // INT_MIN stands for a missing number, so a written 0 is kept as a real value.
            const int value = node ? xml.GetInt(node, "", INT_MIN) : INT_MIN;
            if (value != INT_MIN)
                return static_cast<std::int32_t>(value);
            // The level is not in the table yet, so its number is the size plus 1.
            fprintf(stderr, "WARNING: CRPGRules::Load: level %zu of %s has no %s\n", mLevels.size() + 1, path.c_str(),
                    name);
            return fallback;
        };
        // A level whose experience is unknown is never reached, rather than reached for free.
        const std::int32_t xp = readInt("req-xp", BEYOND_TABLE_XP);
        const std::int32_t attr = readInt("attr-points", 0);
        const std::int32_t skill = readInt("skill-points", 0);
        mLevels.push_back({xp, attr, skill});
    }
}

float CRPGRules::CalculateDamageAfterResistance(float amount, DamageTypes::EDamageType type,
                                                const CAspectBatch& values) const
{
    const EAspect resistance = DamageTypes::ResistanceAspect(type);
    if (resistance == Aspects::noAspect)
        return amount;
    // Each full factor of resistance halves the damage. With a factor of 100, a hit of 40 becomes
    // 20 at resistance 100 and 10 at 200, while -100 doubles it to 80.
    const double exponent = static_cast<double>(values[resistance]) / mNormalisationFactor;
    return static_cast<float>(amount * std::exp(exponent * std::log(0.5)));
}

float CRPGRules::CalculateModifiedValue(float value, const CAspectBatch& values, int flags) const
{
    if (flags == 0)
        return value;
    float m = 1.f;
    if (flags & Aspects::level) {
        const float r = mLevelReferenceValue;
        // Level 1 gives exactly 1, whatever the reference value. With a reference of 9, level 11
        // gives 20 / 10 = 2, squared to 4.
        const float f = (r + values[Aspects::level]) / (r + 1.f);
        m = f * f;
    }
    // Selected aspects multiply together: with a factor of 100, values of 150 and 200 give 1.5 * 2
    // = 3.
    for (int bit = Aspects::scale; bit <= Aspects::poisonresist; bit <<= 1)
        if (flags & bit)
            m = m * values[static_cast<EAspect>(bit)] / mNormalisationFactor;
    // Inversion wins when the logarithm flag is set too. An m of 0 cannot divide and goes on to
    // the steps below.
    if ((flags & Aspects::modifierInv) && m != 0.f)
        return value / m;
    if (flags & Aspects::modifierLog) {
        // This raises the value to the power m: 8 with m = 2 gives 64. A NaN is let through and
        // stays NaN, without the warning for non-positive values.
        if (value > 0.f || std::isnan(value))
            return static_cast<float>(std::exp(m * std::log(static_cast<double>(value))));
        fprintf(stderr,
                "[WARNING] CRPGCalc::CalculateModifiedValue - cant calculate logarithm from non-positive value %f\n",
                value);
        return value;
    }
    return m * value;
}

const CRPGRules::SLevelDescr* CRPGRules::GetLevelDescr(unsigned level) const
{
    // The pointer leads into the table, so a later Load makes it stale.
    if (level >= 1 && level <= mLevels.size())
        return &mLevels[level - 1];
    return &mBeyondTableLevel;
}
