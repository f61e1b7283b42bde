#pragma once
// The row of dots under the quiz: answered questions as "done" dots, the question on screen as the
// "current" dot, the questions still to come as "next" dots.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

class DotCounter : public engine::Component {
 public:
  int count = 0;
  // The row's parent and the three dot templates.
  engine::Ref<engine::Transform> row;
  std::string currentDotTemplate, nextDotTemplate, doneDotTemplate;
  int value = 0;
  engine::Signal<> onCountComplete;

  int Value() const { return value; }
  int Count() const { return count; }

  void Init() { Init(count, 0); }
  void Init(int newCount, int startIndex);
  void Next();
  void OnCountComplete() { onCountComplete(); }

  // The template names of the row's dots in order, those being removed left out.
  std::vector<std::string> Dots() const;

 private:
  void Step();
  engine::SceneObject* AddDot(const std::string& templatePath);
};
