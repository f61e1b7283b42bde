#pragma once
// OpenCV's parallel loops (a resize, a feature search, a homography) run on the engine's shared thread
// pool instead of a pool of the library's own: no second set of threads competes with ours for the
// processors, and none is left running when the process ends (the shared pool is joined at exit, the
// library's own workers are not).

namespace engine {

// Hands OpenCV's parallel loops to ThreadPool::Shared(). Done as the program loads (a program that makes
// an engine links it so) and again, doing nothing, as an engine is created.
void RunOpenCvLoopsOnSharedPool();

}  // namespace engine
