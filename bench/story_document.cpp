// Reading a 1.5 MB story document into the player's records (parse, then every field, after-read step
// and style chain), against nlohmann-json parsing the same bytes into its own tree (no records).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "bench/support/Compare.h"
#include "storyplayer/model/Story.h"

namespace {

// A story of many pages, each with a background, music and elements carrying texts with translations,
// pictures, actions and animations with sounds; grown to about 1.5 MB.
const std::string& StoryDocument() {
  static const std::string document = [] {
    nlohmann::json story = {{"Name", "Bench"}, {"GUID", "bench01"},
                            {"ExportSettings", {{"Version", 3}, {"ExportedForStoryPlayerVersion", "2.0.4"}}},
                            {"TextAttributes", {{"_FontSize", 90}, {"_Color", {{"RGB", "FFEEDD"}}}}}};
    nlohmann::json pages = nlohmann::json::array();
    std::string text;
    for (int p = 0; text.size() < 1500 * 1024; ++p) {
      nlohmann::json elements = nlohmann::json::array();
      for (int e = 0; e < 12; ++e) {
        const std::string id = std::to_string(p) + "_" + std::to_string(e);
        elements.push_back(
            {{"Id", "el" + id},
             {"Transform", {{"Position", {{"HorizontalAlignment", e % 3}, {"HorizontalDistance", e * 10}}},
                            {"Rotation", e}}},
             {"Text", {{"_String", {{"Value", "Once upon a time " + id},
                                    {"Translations", {{{"Language", 3}, {"Value", "Il etait une fois " + id}}}}}},
                       {"UserDefinedAttributes", {{"_Font", {{"Type", 2}}}}}}},
             {"BackgroundImage", {{"URL", "/bundles/page" + std::to_string(p)}, {"AssetName", "page"},
                                  {"ObjectName", "pic" + id}, {"Tint", {{"RGB", "FFFFFF80"}}}}},
             {"OnTapAction", {{"Type", 1}, {"ToPage", {{"PageId", "page" + std::to_string(p + 1)}}}}},
             {"Size", {{"Width", 300}, {"Height", -1}}},
             {"Animations", {{{"Trigger", {{"Type", 2}, {"Delay", 100}}},
                              {"Animation", {{"Type", 7}, {"Value", 1.2}, {"Duration", 400}, {"Ease", 27},
                                             {"Sound", {{"URL", "/bundles/fx"}, {"ObjectName", "pop"}}}}}}}}});
      }
      pages.push_back({{"Id", "page" + std::to_string(p)}, {"Name", "Page " + std::to_string(p)},
                       {"BackgroundImage", {{"URL", "/bundles/bg"}, {"ObjectName", "bg" + std::to_string(p)}}},
                       {"BackgroundMusic", {{"URL", "/bundles/music"}, {"ObjectName", "theme"}}},
                       {"IsMilestone", p % 5 == 0},
                       {"Elements", elements}});
      if (p % 8 == 7) {
        story["Pages"] = pages;
        text = story.dump();
      }
    }
    return text;
  }();
  return document;
}

void BM_StoryDocumentRead(benchmark::State& state) {
  const std::string& document = StoryDocument();
  for (auto _ : state) {
    vta::Story story = engine::JsonUtility::FromJson<vta::Story>(document);
    benchmark::DoNotOptimize(story.Pages.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_StoryDocumentRead)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseSameBytes(benchmark::State& state) {
  const std::string& document = StoryDocument();
  for (auto _ : state) {
    nlohmann::json tree = nlohmann::json::parse(document);
    benchmark::DoNotOptimize(tree.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_NlohmannParseSameBytes)->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_StoryDocumentRead", "BM_NlohmannParseSameBytes");

}  // namespace
