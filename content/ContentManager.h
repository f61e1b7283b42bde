#pragma once
// The content registry and module host: every request to open a module and every host-interface call goes
// through it. A component singleton kept across scene loads.
//
// FIXME: only closing the running module is here so far, as the shell's back button needs it: it hands the
// app back to the previous content (VTOpenPreviousContent). Taking the active record from the navigation
// store, freeing its resources bundle and keeping game data handed back (VTUpdateContentGameData) come with
// the registry and the navigation store.

#include <string>

#include "framework/Toolkit/ComponentSingleton.h"

namespace vta {

class ContentManager : public ComponentSingleton<ContentManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ContentManager"};

  // Closes the running content module, handing back `gameData` (empty: none).
  static void CloseExternalContent(const std::string& gameData);
  // Opens the parental dashboard with `url` (empty: its start page) as the module's payload.
  //
  // FIXME: until the registry holds the dashboard's record (and its state), the record is made here and
  // always opens.
  static void OpenParentalDashboard(const std::string& url = {});
};

}  // namespace vta
