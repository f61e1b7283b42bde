#include "safari/quiz/DotCounter.h"

#include "engine/core/Scene.h"

namespace {
// Dots remember their kind by their template.
class DotKind : public engine::Component {
 public:
  std::string templatePath;
  bool removed = false;
};

// The row's dots that are not on their way out.
std::vector<engine::Transform*> LiveDots(const engine::Transform* row) {
  std::vector<engine::Transform*> dots;
  if (!row) return dots;
  for (engine::Transform* child : row->Children()) {
    const DotKind* kind = child->GetComponent<DotKind>();
    if (!kind || !kind->removed) dots.push_back(child);
  }
  return dots;
}
}  // namespace

engine::SceneObject* DotCounter::AddDot(const std::string& templatePath) {
  engine::SceneObject* dot = engine::Instantiate(templatePath, row.Get());
  if (!dot) dot = engine::SceneObject::Create("Dot", row.Get());
  dot->AddComponent<DotKind>()->templatePath = templatePath;
  return dot;
}

void DotCounter::Init(int newCount, int startIndex) {
  count = newCount;
  for (engine::Transform* dot : LiveDots(row.Get())) {
    if (DotKind* kind = dot->GetComponent<DotKind>()) kind->removed = true;
    engine::Destroy(&dot->Object());
  }
  for (int i = 0; i < count; ++i)
    AddDot(i < startIndex ? doneDotTemplate : i == startIndex ? currentDotTemplate : nextDotTemplate);
  value = 0;
}

void DotCounter::Step() {
  if (count == 0) return;
  engine::SceneObject* done = AddDot(doneDotTemplate);
  done->GetTransform().SetAsFirstSibling();
  // The dot at position `count` (the last, now that one was put in front) goes; removal happens at the end
  // of the frame, so it is marked first and the next step does not count it.
  std::vector<engine::Transform*> dots = LiveDots(row.Get());
  if (static_cast<int>(dots.size()) > count) {
    engine::Transform* last = dots[static_cast<size_t>(count)];
    if (DotKind* kind = last->GetComponent<DotKind>()) kind->removed = true;
    engine::Destroy(&last->Object());
  }
}

void DotCounter::Next() {
  if (value >= count) return;
  value += 1;
  Step();
  if (value >= count) onCountComplete();
}

std::vector<std::string> DotCounter::Dots() const {
  std::vector<std::string> kinds;
  for (engine::Transform* dot : LiveDots(row.Get())) {
    const DotKind* kind = dot->GetComponent<DotKind>();
    kinds.push_back(kind ? kind->templatePath : std::string());
  }
  return kinds;
}
