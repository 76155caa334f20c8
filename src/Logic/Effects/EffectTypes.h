#pragma once
// The logical effect types and the parameters each accepts.

namespace EffectTypes {

// Writes every logical effect type with its parameters to standard error as XML.
void PrintOutSyntax();

} // namespace EffectTypes
