#pragma once
// A console line whose command is unknown ("Unrecognized command: ...") fails the running test: the interpreter of
// the test process counts its refusals and the test fails when it ends with more than it expected, and a program
// the test runs (TestSupport::RunBrannoc, RunCommand) fails it when its output holds the refusal. A mistyped line
// cannot pass for one that ran. A test about the refusal holds one of these while it runs the lines it expects
// refused. The checks are in TestSupport.cpp.

#include <string>

namespace TestSupport {

class UnknownCommandsExpected
{
public:
    UnknownCommandsExpected();
    ~UnknownCommandsExpected();
    UnknownCommandsExpected(const UnknownCommandsExpected&) = delete;
    UnknownCommandsExpected& operator=(const UnknownCommandsExpected&) = delete;
    // Whether a refusal is expected now.
    static bool Now();
};

// A failure of the running test when the output of a program it ran, named by what, holds a refusal of an unknown
// command and none is expected. RunCommand checks its output so; a test that keeps a program's output in a file of
// its own checks that.
void CheckNoUnknownCommand(const std::string& output, const std::string& what);

} // namespace TestSupport
