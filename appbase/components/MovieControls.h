#pragma once
// The full-screen movie player's controls in the app's look: its Close is a themed button that reads
// "VIDEO_CLOSE" in the child's language. Installed once for every movie the app plays.

namespace engine {
class FullScreenMovie;
}

namespace vta {

void DressMovieControls(engine::FullScreenMovie& movie);

}  // namespace vta
