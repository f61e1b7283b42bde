/*
 * Gives the test scenes small components that work independently of one another. The meter smooths
 * the frame time in Update, then LateUpdate turns it into a label and copies that onto a text
 * object. The tint tester keeps its colour in a field and pushes it to the material through Apply.
 * The rest are thin calls into the JSON, input, transition and scene-loading code.
 */
#include "devtools/qa/QAComponents.h"

#include <fmt/format.h>

#include <cmath>

#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/model/RemoteContent.h"
#include "devtools/toolkit/InputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Json.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"

namespace vta {

// ---- frame-time meter ------------------------------------------------------------------------------------

void FPSDisplay::Update() { deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f; }

FPSDisplay::Label FPSDisplay::OnGUI() const {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  Label label;
  label.rect = {0, 0, static_cast<float>(w), 2.0f * static_cast<float>(h) / 25.0f};
  // Integer division: a height of 1080 gives a font size of 86, inside a label 86.4 high.
  label.fontSize = h * 2 / 25;
  label.color = {0, 0, 0.5f, 1};
  const float ms = deltaTime * 1000.0f;
  // Avoids dividing by zero while no frame time has been gathered. A smoothed time of 0.02 reads
  // "20.0 ms (50 fps)".
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0;
  label.text = fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
  return label;
}

void FPSDisplay::LateUpdate() {
  // The engine draws no immediate-mode layer: the label is a text on an overlay canvas of its own.
  if (!m_text) {
    // Built on the first LateUpdate and reused afterwards; as a child of this object it shares its
    // lifetime.
    engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("FPSDisplay", 30000);
    canvas->GetTransform().SetParent(&GetTransform(), false);
    m_text = engine::DefaultControls::CreateText("Label", &canvas->GetTransform(), "");
  }
  const Label label = OnGUI();
  engine::Text* text = m_text.Get();
  auto& rect = static_cast<engine::RectTransform&>(text->GetTransform());
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 1});
  // Label positions count down from the top of the screen while anchored positions count up, hence
  // the minus.
  rect.SetAnchoredPosition({label.rect.x, -label.rect.y});
  rect.SetSizeDelta({label.rect.width, label.rect.height});
  text->fontSize = label.fontSize;
  text->color = label.color;
  text->alignment = engine::TextAnchor::UpperLeft;
  text->text = label.text;
}

// ---- tint tester -----------------------------------------------------------------------------------------

void Change_color::Apply() {
  // Without a renderer or material nothing is written, and altColor keeps its value.
  if (auto* renderer = rend.Get())
    if (auto material = renderer->GetMaterial()) material->SetColor("_TintColor", altColor);
}

void Change_color::Start() {
  // A renderer assigned beforehand is kept; otherwise the one on this object is used.
  if (!rend) rend = Object().GetComponent<engine::Renderer>();
  altColor = {0, 0, 0, 0};
  Apply();
}

void Change_color::Update() {
  using engine::Input;
  using engine::KeyCode;
  bool changed = false;
  auto raise = [&](KeyCode key, float& channel) {
    // True only in the frame the key goes down, so holding a key adds a single step: three presses
    // of G raise green from 0 to about 0.3.
    if (!Input::GetKeyDown(key)) return;
    channel += 0.1f;
    changed = true;
  };
  raise(KeyCode::G, altColor.g);
  raise(KeyCode::R, altColor.r);
  raise(KeyCode::B, altColor.b);
  raise(KeyCode::A, altColor.a);
  // The material is touched only in frames where a channel changed.
  if (changed) Apply();
}

// Changes the field alone; the material follows at the next Apply.
void Change_color::Example() { altColor = {0, 0, 0, 0}; }

// ---- small tests -----------------------------------------------------------------------------------------

std::string GameDataTest::Convert(const ContentClass& obj) { return engine::JsonUtility::ToJson(obj); }

void TestInputManagerCombinations::Start() {
  // The action captures nothing, so it does not depend on this component staying alive.
  Lorvane::InputManager::AddKeyCombination(Tag, {engine::KeyCode::LeftControl, engine::KeyCode::F2},
                                           [] { engine::Log::Info("Your action on TestCombination_Script"); });
}

void TestInputManagerCombinations::TestCombination_Editor() { engine::Log::Info("Your action on TestCombination_Editor"); }

// The text is discarded; only building the debug content and converting it takes place.
void TransitionTester::Start() { (void)engine::JsonUtility::ToJson(RemoteContent::CreateDebug()); }

void TransitionTester::Show() {
  // Without a transition handler the call does nothing.
  if (auto* curtain = VTSceneTransitionHandler::Instance()) curtain->ShowSurprise();
}

void TransitionTester::Hide() {
  if (auto* curtain = VTSceneTransitionHandler::Instance()) curtain->Hide();
}

void Navigator::NavigateTo(int level) {
  const std::string name = engine::Engine::Current().Scenes().NameAt(level);
  // An empty name means the index has no scene; returning here leaves the current scene loaded.
  if (name.empty()) {
    engine::Log::Error("No scene has build index " + std::to_string(level));
    return;
  }
  engine::Engine::Current().SceneLoader().LoadScene(name, engine::LoadSceneMode::Single);
}

}  // namespace vta
