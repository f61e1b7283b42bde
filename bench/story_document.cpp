// Reading a 1.5 MB story document into the player's records (parse, then every field, after-read step
// and style chain), beside nlohmann-json parsing the same bytes into its own tree (no records: not the same
// work, so no ratio is printed); and the refusal of hostile documents, each of the largest size read
// (8 MiB). Target: every hostile document is refused within a second with under 100 MB at its peak (the
// counter peak_MB: the most heap in use above what was in use before it).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "storyplayer/model/Story.h"

// The heap in use and its peak, counted by this program's allocation functions.
std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_peak{0};

void* Counted(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const size_t now = g_inUse += malloc_usable_size(p);
  for (size_t peak = g_peak.load(); now > peak && !g_peak.compare_exchange_weak(peak, now);) {
  }
  return p;
}
void Uncounted(void* p) {
  if (!p) return;
  g_inUse -= malloc_usable_size(p);
  std::free(p);
}

void* operator new(size_t size) { return Counted(size); }
void* operator new[](size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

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



// Hostile documents of the largest size read: a list of empty records, one record of a great many members,
// a deep nesting of lists, and many pages each of many elements.
std::string Hostile(int kind) {
  const size_t size = vta::StoryDocumentLimits::MaxBytes - 16;
  std::string text;
  switch (kind) {
    case 0:
      text = "[{}";
      while (text.size() + 4 < size) text += ",{}";
      return text + "]";
    case 1:
      text = "{\"Pages\":[],\"Extra\":{";
      for (size_t i = 0; text.size() + 16 < size; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
      return text + "}}";
    case 2:
      return std::string(size / 2, '[') + std::string(size / 2, ']');
    default:
      text = "{\"Pages\":[";
      for (size_t p = 0; text.size() + 4096 < size; ++p) {
        text += p ? ",{\"Elements\":[{}" : "{\"Elements\":[{}";
        for (int e = 1; e < 400; ++e) text += ",{}";
        text += "]}";
      }
      return text + "]}";
  }
}

void BM_HostileStoryDocumentRefused(benchmark::State& state) {
  const std::string document = Hostile(static_cast<int>(state.range(0)));
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = g_inUse.load();
    g_peak = before;
    try {
      vta::Story story = vta::ReadStoryDocument(document);
      state.SkipWithError("a hostile document was read");
    } catch (const std::exception&) {
    }
    peak = std::max(peak, g_peak.load() - before);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_HostileStoryDocumentRefused)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
