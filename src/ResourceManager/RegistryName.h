#pragma once
// The name a resource is registered and looked up under in the resource registry (CResourceManager): data may
// name one file in many ways ("big/./t.png", "big//t.png", "big/x/../t.png"), and each way would otherwise load
// the file again under a key of its own. A free function without state; the registry applies it to every name it
// is given, before it hashes the name.

#include <string>

namespace System::Resource {

// The path without "." parts and doubled slashes, and with each part that ".." follows folded away, as long as the
// name stays inside the directory it starts from: a leading ".." stays, and an absolute path's root is its own
// parent. A trailing slash is kept; a name that folds away whole is ".". Names are folded as text: the data's
// folders hold no links that lead elsewhere.
std::string RegistryName(const std::string& name);

} // namespace System::Resource
