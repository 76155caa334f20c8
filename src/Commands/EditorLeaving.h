#pragma once
// The console's side of leaving the map editor. While the editor is open, a line that would take the game out of it
// or start play over it ("new-player", "set-logic-state" with another state, a script that runs such a line: a game
// mode's script, a saved game) first leaves the editor for the main menu, as the editor's "Main menu" button does,
// asking first when a map has changes that were not saved. The line runs once the editor is left; on the question's
// "stay" it does not run at all, and the editor is as it was. The lines that leave by themselves
// ("exit-to-main-menu", "start-new-game", "quit") ask through the game flow in their own handlers, and "load-map"
// never drops the unsaved changes of a map the editor keeps.
//
// Free functions without state; the command handlers call them. The editor, when open, is the one the composition
// root built.

#include <functional>
#include <string>
#include <vector>

namespace EditorLeaving {

// The deepest nesting of scripts looked through, as deep as "exec" runs them.
constexpr int MAX_SCRIPT_DEPTH = 32;

// Whether the editor is open (started and not left).
bool EditorOpen();
// Whether the line (its words) takes the game out of the editor or starts play over it.
bool Leaves(const std::vector<std::wstring>& words);
// Whether a script's text has such a line, itself or in a script it runs by "exec"; read gives the text of the
// script a word names (false when there is none), as "exec" would find it. Scripts are looked through once each and
// at most MAX_SCRIPT_DEPTH deep.
bool ScriptLeaves(const std::string& text, const std::function<bool(const std::wstring&, std::string&)>& read);
// Whether the line may run now: true outside the editor, and when the editor has just been left because nothing
// unsaved stood in the way; false when the editor asks, and the line then runs again on "leave".
bool LeaveFirst(const std::vector<std::wstring>& words);
// Whether "load-map" may read the map file now: false, with a message, when in the editor the map kept from that
// file has changes that were not saved and the file was written anew since (reading it again would drop them).
bool MayReadMap(const std::string& file);
// The words as one console line again, a word with a blank or an empty one in double quotes.
std::wstring JoinWords(const std::vector<std::wstring>& words);

} // namespace EditorLeaving
