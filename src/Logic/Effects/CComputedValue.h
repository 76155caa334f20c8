#pragma once
// A number that data files give to an ability, an effect, an emitter, a target chooser or a summoner: either a
// base value that grows with the level of the ability using it (linear and square gains) and may follow the
// caster's aspects (modifier flags, see CRPGCalc::CalculateModifiedValue), or a "calc" expression. Made once
// while its owner loads (CComputedValueFactory::Parse) and evaluated for one execution context at every cast or
// performed effect. A plain value: copies share the expression, which lives until the end of the run.

#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/RefCntPtr.h"

#include <string>

class CExprParser;
class CRPGRules;

class CComputedValue
{
public:
    CComputedValue() = default;
    CComputedValue(float base, int modifierFlags, float linearGain, float squareGain);
    explicit CComputedValue(const std::string& expression);

    // Against the game's role-playing rules. A result that is not a finite number reads 0.
    float Evaluate(Memory::RefCntPtr<CExecutionContext> context) const;
    // The same against given rules.
    float Evaluate(Memory::RefCntPtr<CExecutionContext> context, const CRPGRules& rules) const;

    float mBase = 0.f;
    int mModifierFlags = 0;
    float mLinearGain = 0.f;
    float mSquareGain = 0.f;
    // Not owned; null for the base-value form.
    CExprParser* mExpression = nullptr;
};
