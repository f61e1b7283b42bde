/*
 * Tests the first three touches on each fixed step and, when their triangle fits and is centred on
 * this element, reports the use and fires the trigger. FixedUpdate checks the shape first, then
 * the detection state, and only then looks up the canvas and the screen rectangle. ToyDetected
 * stays set after a detection until OnEnable clears it. OnToyDetected builds the analytics text
 * from the current story and page, and ends with Trigger.
 */
#include "storyplayer/toys/StoryToyDetector.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"

namespace vta {
namespace {

// Counts the object itself, so at most nine ancestors are looked at.
constexpr int kCanvasSearchDepth = 10;

// Degrees, from the dot product over the lengths. A zero-length side gives 0, which lies below
// MIN_ANGLE, so two touches on one spot are rejected.
float AngleBetween(engine::Vector2 a, engine::Vector2 b) {
  const float lengths = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
  if (lengths <= 0) return 0;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 180.0f / 3.14159265358979f;
}

bool WithinToyAngles(float angle) {
  return angle >= StoryToyDetector::MIN_ANGLE && angle <= StoryToyDetector::MAX_ANGLE;
}

const char* TriggerTypeName(StoryTriggerType type) {
  switch (type) {
    case StoryTriggerType::None: return "None";
    case StoryTriggerType::OnEnterPage: return "OnEnterPage";
    case StoryTriggerType::OnClick: return "OnClick";
    case StoryTriggerType::OnTouchDown: return "OnTouchDown";
    case StoryTriggerType::OnTouchUp: return "OnTouchUp";
    case StoryTriggerType::OnSiblingElementFinishedAnimating: return "OnSiblingElementFinishedAnimating";
    case StoryTriggerType::OnToyPresent: return "OnToyPresent";
  }
  return "None";
}

engine::Canvas* NearbyCanvas(engine::SceneObject& object) {
  int looked = 0;
  for (engine::Transform* t = &object.GetTransform(); t && looked < kCanvasSearchDepth; t = t->Parent(), ++looked)
    if (auto* canvas = t->Object().GetComponent<engine::Canvas>()) return canvas;
  return nullptr;
}

}  // namespace

bool StoryToyDetector::TakesPointerHits(StoryTriggerType type) const {
  return type == StoryTriggerType::OnClick || type == StoryTriggerType::OnTouchDown ||
         type == StoryTriggerType::OnTouchUp || type == StoryTriggerType::OnToyPresent;
}

void StoryToyDetector::OnEnable() {
  ToyDetected = false;
  LastDetectTime = 0;
}

// Both bounds are inclusive and both matter: 50, 55 and 75 pass, while 50, 50 and 80 fail on the
// upper one.
bool StoryToyDetector::IsToyTriangle(engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 p2) {
  return WithinToyAngles(AngleBetween(p0 - p1, p0 - p2)) && WithinToyAngles(AngleBetween(p1 - p0, p1 - p2)) &&
         WithinToyAngles(AngleBetween(p2 - p0, p2 - p1));
}

void StoryToyDetector::FixedUpdate() {
  // Touches after the third are ignored, so the toy's contacts have to be touches 0 to 2.
  if (engine::Input::TouchCount() < 3) return;
  const engine::Vector2 p0 = engine::Input::GetTouch(0).position;
  const engine::Vector2 p1 = engine::Input::GetTouch(1).position;
  const engine::Vector2 p2 = engine::Input::GetTouch(2).position;
  if (!IsToyTriangle(p0, p1, p2)) return;
  const float now = engine::Time::Elapsed();
  if (ToyDetected || now - LastDetectTime <= MinSecondsBetweenDetections) return;
  const engine::Vector2 centre{(p0.x + p1.x + p2.x) / 3.0f, (p0.y + p1.y + p2.y) / 3.0f};
  engine::Canvas* canvas = NearbyCanvas(Object());
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  // Returning here, or below for a centre outside the rectangle, changes no state, so the next
  // step tries again.
  if (!canvas || !rect) return;
  const engine::Rect onScreen = LayoutRectExtension::GetScreenRect(*rect, *canvas);
  // Touch y is turned over to match the rectangle: on a screen 1000 high, 300 becomes 700.
  if (!onScreen.Contains({centre.x, static_cast<float>(engine::Screen::Height()) - centre.y})) return;
  LastDetectTime = now;
  ToyDetected = true;
  OnToyDetected();
}

void StoryToyDetector::OnToyDetected() {
  engine::Log::Info("New Toy Detected");
  // A standard exception while building or sending the event is only logged, so Trigger below
  // still runs.
  try {
    const std::string type = TriggerTypeName(currentTrigger.Type);
    std::string category = "Magic Content - ";
    std::string label = "Page - ";
    if (StoryNavigationStore::InstanceExists()) {
      const StoryNavigationStore* store = StoryNavigationStore::Instance();
      if (const auto& story = store->CurrentStory) {
        category += story->Name;
        const int index = store->CurrentPageIndex;
        const StoryPage* page = store->CurrentPage();
        // An unnamed or absent page is given by its index, for instance "Page - 3 - OnToyPresent".
        label += page && !page->Name.empty() ? page->Name : std::to_string(index);
      }
    }
    label += " - " + type;
    engine::Log::Info("TrackAnalyticsEvent (" + category + ", " + "ToyUsed" + ", " + label + ")");
    if (const auto& track = VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent)
      track(category, "ToyUsed", label, std::nullopt);
  } catch (const std::exception& e) {
    engine::Log::Error("Error on StoryPlayer Toy Detection.");
    engine::Log::Exception(e);
  }
  Trigger();
}

}  // namespace vta
