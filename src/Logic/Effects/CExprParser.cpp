/*
 * Compiles one arithmetic expression with muParser and evaluates it over variables that live
 * outside the parser. muParser keeps the addresses of doubles and not their values, so an
 * evaluation first writes the caster statics, then checks that the export names still point into
 * the right batch, and then runs the compiled form. Binding repoints those names at the batch's
 * levels or at the shared zero. The statics are common to all parsers and have no lock, so two
 * evaluations must not overlap.
 */
#include "Logic/Effects/CExprParser.h"

#include "Logic/Effects/CPinnedAbilityBatch.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

double CExprParser::sLevel = 0.0;
double CExprParser::sIntelligence = 0.0;
double CExprParser::sStrength = 0.0;
double CExprParser::sWillpower = 0.0;
double CExprParser::sNull = 0.0;
int CExprParser::sRebindCount = 0;

namespace {

// muParser's "=" writes into its left operand: in an expression that would be the shared zero, a caster value or
// a level inside a player's batch. Comparisons ("==", "<=", ">=", "!=") are fine.
bool HasAssignment(const std::string& text)
{
    // "a==b" steps over both signs and passes, "a<=b" passes because of the '<' before the sign,
    // and "a=b" returns true.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=')
            continue;
        const char before = i > 0 ? text[i - 1] : ' ';
        const char after = i + 1 < text.size() ? text[i + 1] : ' ';
        if (after == '=') {
            ++i;
            continue;
        }
        if (before != '<' && before != '>' && before != '!')
            return true;
    }
    return false;
}

std::vector<std::unique_ptr<CExprParser>>& AllParsers()
{
    static std::vector<std::unique_ptr<CExprParser>> parsers;
    return parsers;
}

} // namespace

// The list holds pointers, so when it grows the parsers themselves stay where they are and
// addresses handed out earlier remain valid.
CExprParser* CExprParser::Create(const std::string& expression)
{
    AllParsers().push_back(std::make_unique<CExprParser>(expression));
    return AllParsers().back().get();
}

double* CExprParser::AddVariable(const char*, void*)
{
    return &sNull;
}

// mParser is set last, after a trial run has succeeded. A null mParser therefore marks a rejected
// expression, and Evaluate and Rebind test it before they touch muParser.
CExprParser::CExprParser(const std::string& expression) : mExpression(expression)
{
    if (HasAssignment(expression)) {
        fprintf(stderr, "error - parsing of expresion %s failed: %s\n", expression.c_str(),
                "assignments are not allowed");
        return;
    }
    try {
        auto parser = std::make_unique<mu::Parser>();
        parser->SetVarFactory(&CExprParser::AddVariable, nullptr);
        parser->DefineVar("lvl", &sLevel);
        parser->DefineVar("int", &sIntelligence);
        parser->DefineVar("str", &sStrength);
        parser->DefineVar("wp", &sWillpower);
        parser->SetExpr(expression);
        // muParser parses and compiles at the first Eval, so a syntax error surfaces here, at
        // load, and not in the middle of a cast. Undefined names are resolved through the factory
        // at the same moment.
        parser->Eval();
        mParser = std::move(parser);
    } catch (const mu::ParserError& error) {
        fprintf(stderr, "error - parsing of expresion %s failed: %s\n", expression.c_str(), error.GetMsg().c_str());
    } catch (const std::exception& error) {
        fprintf(stderr, "error - parsing of expresion %s failed: %s\n", expression.c_str(), error.what());
    }
    sNull = 0.0;
}

CExprParser::~CExprParser() = default;

float CExprParser::Evaluate(Memory::RefCntPtr<CExecutionContext> context)
{
    if (!mParser)
        return 0.f;
    if (context) {
        sLevel = context->mAspects[Aspects::level];
        sWillpower = context->mAspects[Aspects::willpower];
        sIntelligence = context->mAspects[Aspects::intelligence];
        sStrength = context->mAspects[Aspects::strength];
        // Null once the context's batch is gone, so its freed entries are never read.
        CPinnedAbilityBatch* batch = context->GetPinnedBatch();
        // DefineVar makes muParser drop its compiled form, so names are rebound when the batch
        // changes and not at each evaluation.
        if (batch != mBoundBatch || (batch && batch->GetGeneration() != mBoundGeneration))
            Bind(batch);
    } else {
        sLevel = sIntelligence = sStrength = sWillpower = 0.0;
        // The bindings stay, unless their batch is gone.
        if (mBoundBatch && !CPinnedAbilityBatch::IsAlive(mBoundGeneration))
            Bind(nullptr);
    }
    double value = 0.0;
    try {
        value = mParser->Eval();
    } catch (const mu::ParserError& error) {
        fprintf(stderr, "error - evaluation of expression %s failed: %s\n", mExpression.c_str(),
                error.GetMsg().c_str());
        value = 0.0;
    } catch (const std::exception& error) {
        fprintf(stderr, "error - evaluation of expression %s failed: %s\n", mExpression.c_str(), error.what());
        value = 0.0;
    }
    sNull = 0.0;
    // The finite test comes after the narrowing: 1e40 is a finite double but too large for a
    // float, and it must also end up as 0.
    const float result = static_cast<float>(value);
    if (!std::isfinite(result)) {
        if (!mReportedNonFinite)
            fprintf(stderr, "warning - expression %s gives a value that is not a finite number; using 0\n",
                    mExpression.c_str());
        mReportedNonFinite = true;
        return 0.f;
    }
    return result;
}

void CExprParser::Bind(CPinnedAbilityBatch* batch)
{
    mBoundBatch = batch;
    // Generations start at 1, so 0 stands for no batch.
    mBoundGeneration = batch ? batch->GetGeneration() : 0;
    Rebind();
}

void CExprParser::Rebind()
{
    ++sRebindCount;
    if (sRebindCount % REBIND_LOG_PERIOD == 0)
        fprintf(stderr, "CExprParser::Rebind() performed total %d times\n", sRebindCount);
    if (!mParser)
        return;
    // Known names go back to the zero first, and the current batch's names are bound after that.
    // Without this pass, a name the new batch lacks would keep an address inside an earlier batch
    // that may already be freed.
    for (const std::string& name : mExportNames)
        Define(name, &sNull);
    if (!mBoundBatch)
        return;
    for (CPinnedAbilityBatch::SExportedAbility& exported : mBoundBatch->mExportedAbilities) {
        if (exported.mExportName.empty())
            continue;
        // A name is listed once however often it is bound. If two entries share an export name,
        // the later one wins, because DefineVar replaces the address.
        if (std::find(mExportNames.begin(), mExportNames.end(), exported.mExportName) == mExportNames.end())
            mExportNames.push_back(exported.mExportName);
        Define(exported.mExportName, &exported.mLevel);
    }
}

void CExprParser::Define(const std::string& name, double* variable)
{
    // A refused name stays in mExportNames and comes back at each rebind; the set drops it here
    // without a second message.
    if (mRejectedNames.count(name))
        return;
    // Export names must not take over the caster's values.
    static const char* const reserved[] = {"lvl", "int", "str", "wp"};
    // muParser would accept "lvl" a second time and repoint it, and the expression would then read
    // an ability's level in place of the caster's.
    if (std::find(std::begin(reserved), std::end(reserved), name) != std::end(reserved)) {
        fprintf(stderr, "error - export name %s cannot be used in expression %s: %s\n", name.c_str(),
                mExpression.c_str(), "the name is taken by a caster value");
        mRejectedNames.insert(name);
        return;
    }
    try {
        mParser->DefineVar(name, variable);
    } catch (const mu::ParserError& error) {
        fprintf(stderr, "error - export name %s cannot be used in expression %s: %s\n", name.c_str(),
                mExpression.c_str(), error.GetMsg().c_str());
        mRejectedNames.insert(name);
    }
}
