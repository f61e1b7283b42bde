#pragma once
// Small components of the test and quality-check scenes: a frame-time meter, a tint tester, the game-data
// conversion test and its records, a key-combination test, a transition tester, a scene navigator by build
// index, and an empty line-of-sight placeholder.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace engine {
class Renderer;
class Text;
}  // namespace engine

namespace vta {

class FPSDisplay : public engine::Component {
 public:
  // Smoothed frame time in seconds.
  float deltaTime = 0;

  // The label the meter draws over the top of the screen.
  struct Label {
    engine::Rect rect;
    int fontSize = 0;
    engine::Color color;
    std::string text;
  };
  Label OnGUI() const;

  void Update() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Text> m_text;
};

class Change_color : public engine::Component {
 public:
  engine::Color altColor{0, 0, 0, 1};
  engine::Ref<engine::Renderer> rend;

  void Example();
  void Start() override;
  void Update() override;

 private:
  void Apply();
};

using ContentDict = VTDictionary<std::string, std::string>;
using GameDataDict = VTDictionary<int, std::string>;

struct ContentClass {
  int SomeInt = 0;
  ContentDict SomeDict;
  template <class V>
  void Fields(V& v) {
    v("SomeInt", SomeInt);
    v("SomeDict", SomeDict);
  }
};

class GameDataTest : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Canvas;
  engine::Ref<engine::SceneObject> SomeButton;
  // The engine-JSON text of a record's declared fields.
  static std::string Convert(const ContentClass& obj);
};

class TestInputManagerCombinations : public engine::Component {
 public:
  static constexpr const char* Tag = "Combo from script (Ctrl+F2)";
  void Start() override;
  void TestCombination_Editor();
};

class TransitionTester : public engine::Component {
 public:
  void Start() override;
  void Show();
  void Hide();
};

class Navigator : public engine::Component {
 public:
  // Loads the scene of that build index (the order scenes were registered in), replacing every loaded one.
  void NavigateTo(int level);
};

class PlayerLOS : public engine::Component {};

}  // namespace vta
