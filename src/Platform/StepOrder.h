#pragma once
// Who registers the frame listeners of the game's services. The composition root (GameServices) registers every
// service's listener itself, in one place, so that the whole step order within each priority is written there and
// not left to the order things happen to be made in; while it holds this, a service's constructor leaves its
// registering to the root. A service made without the root (a test that makes only what it needs) registers itself
// at its priority, as before. Listeners that come and go with what they serve (the key maps with the control
// schemes, the AI schemes with their first request) always register themselves.

namespace StepOrder {

// Whether the root registers the services' frame listeners.
bool ByRoot();
void SetByRoot(bool byRoot);

} // namespace StepOrder
