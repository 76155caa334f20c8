#pragma once
// One node of the effect manager's compiled array. An effect is named by the index of its first node, which
// holds the type id and the index of the effect's last node; the parameter nodes that follow hold an int (a
// count, a category mask, an aspect bit, a damage type, a flag, a node index), a computed value, or an object the
// node owns. Nodes live until the program ends and are never changed once compiled.

#include "Logic/Effects/CComputedValue.h"

#include <memory>
#include <string>
#include <vector>

class IDefferedLoadable;
class CTargetChooser;

struct SEffectNode
{
    SEffectNode();
    explicit SEffectNode(int value);
    ~SEffectNode();
    SEffectNode(SEffectNode&&) noexcept;
    SEffectNode& operator=(SEffectNode&&) noexcept;

    // On the name node of a "jump" whose tag was not known, and of a "jump" or an "inject" that compiling refused
    // because it would run effects that run each other at once, without end: it does nothing.
    static constexpr int NO_TARGET = -1;

    int mValue = 0;
    CComputedValue mComputed;
    // On the first node of an effect: the index of its last node, nested effects included.
    int mEnd = 0;

    // Owned objects of the parameters that need one; null elsewhere.
    std::unique_ptr<std::string> mText;                // names, tree, code
    std::unique_ptr<std::vector<std::wstring>> mLines; // console lines
    std::unique_ptr<IDefferedLoadable> mDeferred;      // bullet emitter, summoner
    std::unique_ptr<CTargetChooser> mTargetChooser;
};
