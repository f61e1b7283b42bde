#pragma once
// What the layers below the content manager ask of it: whether it has started, close the content open now (keeping its game
// data), open the parents' dashboard, fetch the content list again after the account's country changed.
// The content manager names its functions when its templates are registered; before that a command does
// nothing but say so in the log.

#include <string>

namespace vta {

struct ContentCommands {
  bool (*Ready)() = nullptr;
  void (*CloseOpenContent)(const std::string& gameData) = nullptr;
  void (*OpenParentalDashboard)(const std::string& url) = nullptr;
  void (*CountryChanged)() = nullptr;
};

void SetContentCommands(const ContentCommands& commands);

// Whether the content manager exists and has read its list; false before it names its functions.
bool ContentReady();
void CloseOpenContent(const std::string& gameData = {});
void OpenParentalDashboard(const std::string& url = {});
void ContentCountryChanged();

}  // namespace vta
