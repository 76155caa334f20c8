/*
 * Checks the limits that CLoadingBudget sets on lines that load something. Lines are split into
 * words and offered to Admit; those let through are reported back with Ran, which the budget needs
 * to judge later lines. A fake registry answers whether a template is loaded. One table runs short
 * sequences with their expected refusals, the other repeats a kind of line until its bound is
 * passed.
 */
#include "Commands/CCommands.h"
#include "Commands/CLoadingBudget.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The templates the registry holds: "loaded.xml" from the start (the map's own), "fine.xml" once a line loads it.
struct CFakeRegistry
{
    std::set<std::string> mHeld{"data/loaded.xml"};
    // The returned function keeps a pointer to this registry, so the registry must outlive the
    // budget. The tests declare it first for that reason.
    CLoadingBudget::TemplateLoaded Asker()
    {
        return [this](const std::string& name) { return mHeld.count(name) > 0; };
    }
};

// Runs the lines through the budget as the script runner does; "+" for a line let through, "-" for one refused.
std::string Admitted(CLoadingBudget& budget, CFakeRegistry& registry, const std::vector<std::wstring>& lines,
                     std::wstring* lastWhy = nullptr)
{
    std::string marks;
    for (const std::wstring& line : lines) {
        const std::vector<std::wstring> words = CCommands::Tokenize(line);
        std::wstring why;
        const bool admitted = budget.Admit(words, &why);
        marks += admitted ? '+' : '-';
        if (!admitted && lastWhy)
            *lastWhy = why;
        // The template is entered before Ran is called, so a question asked from there already
        // finds it loaded. "data/none.xml" is never entered and so counts as failed.
        if (admitted && words.size() >= 2 && words[1] == L"data/fine.xml")
            registry.mHeld.insert("data/fine.xml");
        if (admitted)
            budget.Ran(words);
    }
    return marks;
}

} // namespace

TEST(CLoadingBudgetTest, EachKindOfLoadIsBoundedAndTheRestRuns)
{
    const struct
    {
        const char* what;
        std::vector<std::wstring> lines;
        std::string marks;
        std::wstring lastWhy;
    } cases[] = {
        {"one map, each once",
         {L"preload-map data/maps/a.xml entry false", L"set-score 3", L"preload-map data/maps/a.xml entry false",
          L"preload-map data/maps/b.xml entry false"},
         "++--",
         L"it loads a second map (a saved game loads the one map it was made on)"},
        {"each script once",
         {L"exec pre-new-game", L"exec pre-new-game", L"exec post-new-game"},
         "+-+",
         L"it runs the script pre-new-game again"},
        {"each player once",
         {L"new-player 0", L"new-player 1", L"new-player 0", L"new-player 2"},
         "++--",
         L"it makes more than 2 players"},
        {"a template that did not load is not tried again",
         {L"spawn-physical-rot data/none.xml 1 1 0", L"spawn-physical-rot data/none.xml 2 2 0",
          L"spawn-physical-rot data/fine.xml 1 1 0", L"bestiary-add data/fine.xml"},
         "+-++",
         L"the template data/none.xml did not load before"},
    };
    for (const auto& c : cases) {
        CFakeRegistry registry;
        CLoadingBudget budget(registry.Asker());
        std::wstring why;
        // In the template case the marks are "+-++": the first try of none.xml is let through, the
        // second is refused because the first loaded nothing, and fine.xml may be used twice
        // because it did load.
        EXPECT_EQ(Admitted(budget, registry, c.lines, &why), c.marks) << c.what;
        EXPECT_EQ(why, c.lastWhy) << c.what;
    }

    // Scripts, templates the map did not load, and lines that load in all, each up to its bound.
    const struct
    {
        const char* what;
        unsigned bound;
        // Scripts and new templates get a new name for each number, since a repeated name would be
        // refused for another reason before the bound is reached.
        std::wstring (*line)(unsigned i);
    } bounds[] = {
        {"scripts", CLoadingBudget::MAX_SCRIPTS, [](unsigned i) { return L"exec script" + std::to_wstring(i); }},
        {"new templates", CLoadingBudget::MAX_NEW_TEMPLATES,
         [](unsigned i) { return L"spawn-physical-rot data/t" + std::to_wstring(i) + L".xml 1 1 0"; }},
        {"lines that load", CLoadingBudget::MAX_LOADING_LINES,
         [](unsigned) { return std::wstring(L"spawn-physical-rot data/loaded.xml 1 1 0"); }},
    };
    for (const auto& b : bounds) {
        CFakeRegistry registry;
        CLoadingBudget budget(registry.Asker());
        std::vector<std::wstring> lines;
        // Runs one past the bound, so the last of these lines is the one refused. The line added
        // afterwards loads nothing and must still pass: a bound of 2 would give "++-+".
        for (unsigned i = 0; i <= b.bound; ++i)
            lines.push_back(b.line(i));
        lines.push_back(L"set-physical-position player0 1 1");
        EXPECT_EQ(Admitted(budget, registry, lines), std::string(b.bound, '+') + "-+") << b.what;
    }
}
