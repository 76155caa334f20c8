/*
 * Works out a computed value for one cast or performed effect. The overload without rules chooses
 * them and hands over to the other, which does the arithmetic; an expression wins over the base
 * value and its result is returned as it comes.
 */
#include "Logic/Effects/CComputedValue.h"

#include "Logic/Effects/CExprParser.h"
#include "Logic/Stats/CRPGCalc.h"

#include <cmath>
#include <cstdio>

CComputedValue::CComputedValue(float base, int modifierFlags, float linearGain, float squareGain)
    : mBase(base), mModifierFlags(modifierFlags), mLinearGain(linearGain), mSquareGain(squareGain)
{
}

CComputedValue::CComputedValue(const std::string& expression) : mExpression(CExprParser::Create(expression)) {}

float CComputedValue::Evaluate(Memory::RefCntPtr<CExecutionContext> context) const
{
    // Only the modifiers need the rules; the other forms never load them.
    static const CRPGRules plain;
    if (mExpression || !context || mModifierFlags == 0)
        return Evaluate(std::move(context), plain);
    return Evaluate(std::move(context), CRPGCalc::GetSingleton()->GetRules());
}

float CComputedValue::Evaluate(Memory::RefCntPtr<CExecutionContext> context, const CRPGRules& rules) const
{
    if (mExpression)
        return mExpression->Evaluate(std::move(context));
    // With no context there is no level or aspect to read, so gains and modifiers are skipped.
    if (!context)
        return mBase;
    const float level = context->mAspects[Aspects::level];
    // Base 10, linear gain 2 and square gain 0.5 at level 4 give 8 + 8 + 10 = 26 before the
    // modifiers.
    const float value = mLinearGain * level + level * level * mSquareGain + mBase;
    const float result = rules.CalculateModifiedValue(value, context->mAspects, mModifierFlags);
    if (!std::isfinite(result)) {
        fprintf(stderr, "warning - computed value %f at level %f is not a finite number; using 0\n",
                static_cast<double>(mBase), static_cast<double>(level));
        return 0.f;
    }
    return result;
}
