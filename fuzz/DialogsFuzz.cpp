// Fuzz target of the dialog reader: the bytes are a dialog file, read twice into one graph as a character with
// two dialog files reads them (the second file's ids shifted past the first's), and a conversation is then walked
// as the dialog display walks it: each node entered (its statement event, its quest item handed over or taken
// back), what follows asked for, the options taken in turn, for a bounded number of steps. The story it touched is
// forgotten before the next input.

#include "FuzzSupport.h"
#include "Logic/Quests/CDialogGraph.h"
#include "Logic/Quests/CQuestManager.h"

#include <string>

namespace {

// More steps than the game's dialogs have lines: a graph with a cycle ends here.
constexpr int STEPS = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("dialog.xml", data, size);

    CDialogGraph graph;
    graph.mDialogFiles = {path, path};
    graph.LoadDialogs();
    for (size_t id = 0; id < graph.GetNodeCount(); ++id)
        if (const SDialogNode* node = graph.GetNode(static_cast<unsigned>(id)))
            CDialogGraph::IsAvailable(*node);

    SDialogNode current = graph.GetStart();
    for (int step = 0; step < STEPS; ++step) {
        const CDialogGraph::SNext next = graph.Next(current);
        int chosen = next.line >= 0 ? next.line : next.silent;
        if (!next.options.empty())
            chosen = static_cast<int>(next.options[static_cast<size_t>(step) % next.options.size()]);
        const SDialogNode* node = chosen >= 0 ? graph.GetNode(static_cast<unsigned>(chosen)) : nullptr;
        if (!node)
            break;
        // A copy: entering a node may unload the graph in the game.
        current = *node;
        CDialogGraph::Enter(current);
    }
    graph.UnloadDialogs();
    quests->ResetStory();
    return 0;
}
