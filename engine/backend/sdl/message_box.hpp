#pragma once
/// A message for the player in a box of its own, for news that cannot wait for a scene: the
/// game cannot start, or cannot save.

#include <string>

namespace engine {

/// Shows `text` in an error box and waits until the player closes it. Returns false when no box
/// can be shown (no display); the caller has written the text to the log already.
bool ShowErrorBox(const std::string& text);

}  // namespace engine
