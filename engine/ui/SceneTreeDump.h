#pragma once
// The scene tree as text, so a run without a window can show what the screen holds: every scene with its
// objects, indented by depth, each with its active flag, its components, a UI text's words and a UI
// object's rectangle on the screen.
//
//   scene "BootstrapScene"
//     Canvas [active] {Canvas, GraphicRaycaster} rect=(0,0 1920x1080)
//       StageText [inactive] {Text} text="Initializing User." rect=(510,520 900x40)

#include <string>

namespace engine {

std::string DumpSceneTree();

}  // namespace engine
