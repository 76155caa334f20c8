#pragma once
// The dialogs of a non-player character: a graph of dialog nodes read from the character's dialog files, whose
// start node has the type "start". Held by value in CNPC; the talk detector hands it to the dialog display. Until
// the dialogs are read, the graph keeps the list of its files in order.

#include <string>
#include <vector>

class CDialogGraph
{
public:
    // The type of the start node of an empty graph.
    std::wstring GetStartType() const { return L"start"; }

    // Paths of the dialog files, in the order the template gives them.
    std::vector<std::string> mDialogFiles;
};
