#pragma once
// The console's developer-command, user-and-content and system pages.

#include <string>
#include <vector>

#include "devtools/console/DiagnosticTab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace Pallomir::Diagnostics {

class VTCommandsTab : public DiagnosticTab {
 public:
  // Shown only while the current user is the guest.
  std::vector<engine::Ref<engine::SceneObject>> _GuestUserOnly;

  static void NavigatePlayroom();
  static void NavigateSurpriseLand();
  static void NavigatePlanet();
  static void NavigateDashboard();
  static void AddStars();
  static void UseStars();
  static void ClearStars();
  static void ResetChild();

  void OnEnable() override;
};

// Colours of the rich-text pages, as six hex digits.
std::string HexRgb(const engine::Color& color);

class VTInfoTab : public DiagnosticTab {
 public:
  engine::Ref<engine::Text> _InfoText;
  engine::Color _TitleColor{1, 0.8f, 0.2f, 1};
  engine::Color _ItemTitleColor{0.6f, 0.8f, 1, 1};
  engine::Color _ItemColor{1, 1, 1, 1};
  engine::Color _ContentColor{0.5f, 1, 0.5f, 1};

  // The page for the current user, child and installed contents.
  std::string BuildPage() const;
  void OnEnable() override;
};

class SystemTab : public DiagnosticTab {
 public:
  engine::Ref<engine::Text> _InfoText;
  engine::Color _TitleColor{1, 0.8f, 0.2f, 1};
  engine::Color _ItemTitleColor{0.6f, 0.8f, 1, 1};
  engine::Color _ItemColor{1, 1, 1, 1};

  std::string BuildPage() const;
  void Start() override;
};

}  // namespace Pallomir::Diagnostics
