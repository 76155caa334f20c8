#pragma once
// Program-wide switches set from the command line.

namespace VarnelUtils {

// The special game mode of "-quellan": a new game also runs "exec quellan-mode".
inline bool isGameInQuellanMode = false;

} // namespace VarnelUtils
