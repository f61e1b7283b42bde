/*
 * Keeps a template table and a map of section readers in per-engine state, filled together by
 * registration. Reading a page takes the game type from its section, runs that type's reader on
 * the raw JSON and then tells the new record its page.
 */
#include "storyplayer/games/StoryGameRegistry.h"

#include <map>

#include "engine/core/EngineState.h"
#include "engine/io/Json.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {
namespace {

struct RegistryState {
  StoryGameReferenceContainer container;
  std::map<StoryGameType, StoryGameRegistry::SectionReader> readers;
};

RegistryState& S() { return engine::EngineState<RegistryState>(); }

}  // namespace

void StoryGameRegistry::Register(StoryGameType type, std::string templatePath, SectionReader reader) {
  auto& games = S().container.Games;
  // The table lookup returns the first match, so an old entry left in place would hide the new
  // one.
  std::erase_if(games, [type](const auto& entry) { return entry.GameType == type; });
  games.push_back({type, std::move(templatePath)});
  S().readers[type] = std::move(reader);
}

bool StoryGameRegistry::Has(StoryGameType type) { return S().readers.count(type) != 0; }

const StoryGameReferenceContainer& StoryGameRegistry::Container() { return S().container; }

std::unique_ptr<IStoryGame> StoryGameRegistry::ReadSection(StoryGameType type, const engine::JsonNode& section) {
  auto found = S().readers.find(type);
  if (found == S().readers.end() || !found->second) return nullptr;
  return found->second(section);
}

std::unique_ptr<IStoryGame> StoryGameRegistry::ReadSection(const StoryPage& page) {
  if (!page.IsGame()) return nullptr;
  StoryGameSection game;
  try {
    game = page.Game();
  } catch (const StoryDocumentError& error) {
    StoryPlayerLogger::LogError(error.what());
    return nullptr;
  }
  // A page without a raw section is read from this empty one, so the reader still runs and decides
  // what the record holds.
  static const StoryRawSection kEmpty;
  auto section = ReadSection(game.GameType, (game.Section ? *game.Section : kEmpty).Json());
  if (section) section->SetPage(page);
  return section;
}

}  // namespace vta
