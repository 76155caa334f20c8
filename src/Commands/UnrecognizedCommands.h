#pragma once
// The console lines the interpreter (CCommands) refused because their command is unknown: how many since the program
// started, and the last command word refused. The game only prints its refusal ("Unrecognized command: ..."); the
// test suite reads these after every test and fails one that ran an unknown command without expecting to, so that a
// mistyped line in a test cannot pass for one that ran.

#include <string>

unsigned long UnrecognizedCommandCount();
const std::wstring& LastUnrecognizedCommand();
