#pragma once
// The jigsaw's object templates, built in code: the root with its store, canvas, board, effects and hint
// renderer; the piece (a quad with a box collider); the whole picture behind the slots. The board's
// three edge masks are drawn here too, each as the left edge of a piece in the 3 x 3 cells its quad
// covers: straight, with a tab reaching out, and with a hole for a neighbour's tab.

#include <memory>

namespace engine {
class TemplateRegistry;
class Texture2D;
}  // namespace engine

namespace vta {

inline constexpr const char* kJigsawTemplate = "Templates/StoryGames/JigsawPuzzle";

void RegisterJigsawTemplates(engine::TemplateRegistry& templates);

enum class JigsawEdge { Straight, Tab, Hole };
// A mask of `size` x `size` pixels whose alpha keeps what lies inside that edge.
std::shared_ptr<engine::Texture2D> MakeJigsawEdgeMask(JigsawEdge edge, int size = 96);

}  // namespace vta
