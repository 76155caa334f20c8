// The README's tables name only what exists: every switch of its switch table is one the game reads, every
// console command of its command table is one the game's console knows, and every command of its tool tables is
// an executable of the repository (or of the system) whose own text names the switches the README gives it.

#include "CommandLine.h"
#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

struct Table
{
    std::string head;                // the first header cell
    std::vector<std::string> firsts; // the first cell of every row
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<Table> ReadTables(const std::string& markdown)
{
    std::vector<Table> tables;
    std::istringstream lines(markdown);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("|", 0) != 0) {
            inTable = false;
            continue;
        }
        const std::string first = Trim(line.substr(1, line.find('|', 1) - 1));
        if (!inTable) {
            tables.push_back({first, {}});
            inTable = true;
        } else if (first.find_first_not_of("-: ") != std::string::npos) {
            tables.back().firsts.push_back(first);
        }
    }
    return tables;
}

// The texts between backticks in a cell.
std::vector<std::string> CodeSpans(const std::string& cell)
{
    std::vector<std::string> spans;
    static const std::regex code("`([^`]+)`");
    for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it)
        spans.push_back((*it)[1]);
    return spans;
}

std::string FirstWord(const std::string& s)
{
    return s.substr(0, s.find(' '));
}

// The console's command list, as "help" prints it in the real game.
std::set<std::string> ConsoleCommands()
{
    const TestSupport::GameDir game;
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console", "help\nquit\n");
    const TestSupport::RunResult r = TestSupport::RunBrannoc({}, "", game.mPath);
    std::set<std::string> commands;
    const size_t start = r.output.find("Printing commands:\n");
    if (start == std::string::npos)
        return commands;
    std::istringstream lines(r.output.substr(start + 19));
    static const std::regex listLine("^[a-z0-9-]+( [a-z0-9-]+)* ?$");
    for (std::string line; std::getline(lines, line) && std::regex_match(line, listLine);) {
        std::istringstream words(line);
        for (std::string word; words >> word;)
            commands.insert(word);
    }
    return commands;
}

bool OnPath(const std::string& program)
{
    return system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

TEST(Readme, EveryCommandAndSwitchItsTablesNameExists)
{
    const std::string root = BRANNOC_SOURCE_DIR;
    const std::vector<Table> tables = ReadTables(TestSupport::ReadFile(root + "/README.md"));
    std::set<std::string> console;
    size_t switches = 0, commands = 0, tools = 0;
    for (const Table& table : tables) {
        for (const std::string& cell : table.firsts) {
            const std::vector<std::string> spans = CodeSpans(cell);
            if (table.head == "Switch") {
                ASSERT_FALSE(spans.empty()) << cell;
                EXPECT_NE(CommandLine::Find(FirstWord(spans[0])), nullptr) << cell;
                ++switches;
            } else if (table.head == "Console command") {
                if (console.empty())
                    console = ConsoleCommands();
                ASSERT_FALSE(console.empty()) << "the game printed no command list";
                ASSERT_FALSE(spans.empty()) << cell;
                EXPECT_TRUE(console.count(FirstWord(spans[0]))) << cell;
                ++commands;
            } else if (table.head == "Command") {
                ASSERT_FALSE(spans.empty()) << cell;
                for (const std::string& span : spans) {
                    const std::string program = FirstWord(span);
                    if (program.find('/') == std::string::npos) {
                        EXPECT_TRUE(OnPath(program)) << cell;
                        continue;
                    }
                    const std::string path = root + "/" + program;
                    ASSERT_EQ(access(path.c_str(), X_OK), 0) << cell;
                    // The switches given to one of our tools are ones its text knows.
                    const std::string text = TestSupport::ReadFile(path);
                    std::istringstream words(span.substr(program.size()));
                    for (std::string word; words >> word;) {
                        if (word.rfind("--", 0) == 0) {
                            EXPECT_NE(text.find(word), std::string::npos) << cell;
                        }
                    }
                }
                ++tools;
            }
        }
    }
    // The README keeps all three kinds of table.
    EXPECT_GT(switches, 0u);
    EXPECT_GT(commands, 0u);
    EXPECT_GT(tools, 0u);
}

} // namespace
