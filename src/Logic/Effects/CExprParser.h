#pragma once
// One "calc" expression of a computed value, evaluated by muParser over the caster's level ("lvl"), intelligence
// ("int"), strength ("str"), willpower ("wp") and the levels of the player's exported abilities, each under its
// export name. Made through Create while data files load and kept until the end of the run (computed values share
// it by pointer); evaluated on every cast and every performed effect, from the compiled form.
//
// The four caster values are program-wide and written right before each evaluation; every name nobody defined
// reads one shared zero. The exported levels are bound to the batch of the last context that came with one and
// rebound when a context brings another batch, or a new batch that happens to sit at the old address. A bad
// expression, an unusable export name or a failed evaluation is reported and reads 0: no muParser exception
// leaves this class.

#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mu {
class Parser;
}

class CPinnedAbilityBatch;

class CExprParser
{
public:
    // A parser owned by the program-wide list, alive until the end of the run.
    static CExprParser* Create(const std::string& expression);

    explicit CExprParser(const std::string& expression);
    ~CExprParser();
    CExprParser(const CExprParser&) = delete;
    CExprParser& operator=(const CExprParser&) = delete;

    // 0 for an expression that failed to parse or whose value is not a finite number.
    float Evaluate(Memory::RefCntPtr<CExecutionContext> context);
    // Points every export name of the bound batch at its level; names of an earlier batch that this one lacks,
    // and all of them when no batch is bound, read the shared zero.
    void Rebind();

    bool IsValid() const { return mParser != nullptr; }

    // The variable factory handed to muParser: every undefined name reads the shared zero.
    static double* AddVariable(const char* name, void* userData);

    static double sLevel;
    static double sIntelligence;
    static double sStrength;
    static double sWillpower;
    static double sNull;
    static int sRebindCount;

    static constexpr int REBIND_LOG_PERIOD = 10000;

private:
    void Bind(CPinnedAbilityBatch* batch);
    void Define(const std::string& name, double* variable);

    std::unique_ptr<mu::Parser> mParser;
    CPinnedAbilityBatch* mBoundBatch = nullptr;
    std::uint64_t mBoundGeneration = 0;
    std::string mExpression;
    // Every export name ever defined here, so that a later batch without it can point it back at the zero.
    std::vector<std::string> mExportNames;
    // Reported once each.
    std::set<std::string> mRejectedNames;
    bool mReportedNonFinite = false;
};
