/*
 * Keeps a local count for display and passes each change on to the host through optional
 * functions. The balance is read only at start, so stars the host changes by itself later do not
 * show here.
 */
#include "musicgame/ui/ScoreVisualizer.h"

#include "engine/ui/Text.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::Gnombles {

void ScoreVisualizer::Start() { SetStars(GetStars()); }

int ScoreVisualizer::GetStars() const {
  auto& host = VTExternal::VTExternalInterface::Instance();
  return host.GetStars ? host.GetStars() : 0;
}

// Changes only the local count and its text; the host is not told.
void ScoreVisualizer::SetStars(int count) {
  stars = count;
  if (engine::Text* text = scoreText.Get()) text->text = std::to_string(count);
}

void ScoreVisualizer::AddStars(int count, const std::string& reason) {
  if (count <= 0) return;
  SetStars(stars + count);
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.AddStars) host.AddStars(count, reason);
}

void ScoreVisualizer::UseStars(int count, const std::string& reason) {
  if (count <= 0) return;
  SetStars(stars - count);
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.UseStars) host.UseStars(count, reason);
}

}  // namespace Tessant::Gnombles
