/*
 * Writes the loaded scenes as indented text, depth first, through one shared string stream. Each
 * object gets a single line and is followed by its children, inactive ones included. Reading a UI
 * rectangle updates the canvases, so a dump can bring pending layout up to date.
 */
#include "engine/ui/SceneTreeDump.h"

#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/util/TypeName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Escaping keeps each value on one line and makes the first unescaped quote its end: a"b becomes
// "a\"b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
long Round(float v) { return std::lround(v); }

void DumpObject(const SceneObject& object, int depth, std::ostringstream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << object.Name()
      << (object.ActiveSelf() ? " [active]" : " [inactive]");
  std::string components;
  for (const auto& c : object.Components()) components += (components.empty() ? "" : ", ") + ShortTypeName(typeid(*c));
  if (!components.empty()) out << " {" << components << "}";
  if (const auto* text = object.GetComponent<Text>()) out << " text=" << Quoted(text->text);
  // ScreenRectOf throws unless both conditions hold, so testing them here lets plain objects and
  // rectangles outside a canvas be listed without one ending the dump.
  if (dynamic_cast<const RectTransform*>(&object.GetTransform()) && object.GetComponentInParent<Canvas>()) {
    Rect r = RectTransformUtility::ScreenRectOf(object);
    out << " rect=(" << Round(r.x) << "," << Round(r.y) << " " << Round(r.width) << "x" << Round(r.height) << ")";
  }
  out << "\n";
  for (Transform* child : object.GetTransform().Children()) DumpObject(child->Object(), depth + 1, out);
}

}  // namespace

std::string DumpSceneTree() {
  std::ostringstream out;
  // Has to come before Engine::Current(); without an engine the dump is an empty string.
  if (!Engine::Exists()) return {};
  SceneManager& scenes = Engine::Current().SceneLoader();
  for (Scene* scene : scenes.AllScenes()) {
    out << "scene " << Quoted(scene->Name()) << (scene == scenes.GetActiveScene() ? " (active)" : "") << "\n";
    for (SceneObject* root : scene->RootObjects()) DumpObject(*root, 1, out);
  }
  return out.str();
}

}  // namespace engine
