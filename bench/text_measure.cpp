// What measuring a text costs each frame: a best-fit, wrapped text asked for its size, lines and
// preferred sizes as layouts and the mesh ask every frame (its layouts kept, nothing shaped again), and the
// same questions about a text that changes every frame, so each is shaped anew. Both stand alone: neither
// is a reference for the other (they are not the same work), so no ratio is printed.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"

namespace {

namespace dc = engine::DefaultControls;

const char* const kSentence = "The little moon looked down at the sleeping town and smiled at every window";

// Arg 0: the same text every frame; 1: a text that changes every frame.
void BM_MeasureBestFitText(benchmark::State& state) {
  engine::Engine eng;
  engine::Canvas* canvas = dc::CreateCanvas();
  engine::Text* text = dc::CreateText("Text", &canvas->GetTransform(), kSentence, {400, 120});
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 60;
  const bool changing = state.range(0) == 1;
  int frame = 0;
  for (auto _ : state) {
    if (changing) text->text = std::string(kSentence) + " " + std::to_string(frame++);
    const int size = text->FontSizeUsed();
    benchmark::DoNotOptimize(size);
    benchmark::DoNotOptimize(text->PreferredWidth());
    benchmark::DoNotOptimize(text->PreferredHeight());
    benchmark::DoNotOptimize(text->LineCount(size));
  }
}
BENCHMARK(BM_MeasureBestFitText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
