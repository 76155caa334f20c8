// The benchmarks have no main of their own (the benchmark library's runs them): what every program installs first,
// the world's answers to the engine and the map, is installed as the program starts, before any benchmark runs.

#include "GameServices.h"

namespace {

const bool gEngineViewInstalled = (GameServices::InstallEngineView(), true);

} // namespace
