// What the designer's picture palette costs: one piece's picture, every
// template's picture (what a maker who opens every panel pays once per run),
// and opening the designer once the pictures are kept.
#include <benchmark/benchmark.h>

#include "content/catalog.h"
#include "content/designer/palette_pictures.h"
#include "content/designer_scenes.h"
#include "content/templates/templates.h"
#include "engine/engine.h"
#include "engine/render/thumbnail.h"

namespace {

using namespace fontanal;

void BM_PalettePictureOfOnePiece(benchmark::State& state, const char* name) {
  engine::Engine e;
  content::registerTemplates(e);
  engine::GameObject* g = e.instantiate(name);
  for (auto _ : state) benchmark::DoNotOptimize(engine::renderThumbnail(*g, content::PalettePictures::kSize));
}
BENCHMARK_CAPTURE(BM_PalettePictureOfOnePiece, channel, "CanalCruz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PalettePictureOfOnePiece, sidePool, "CubFuenteGL13Col2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PalettePictureOfOnePiece, fountain, "Hierba4_1234Azul")->Unit(benchmark::kMillisecond);

void BM_PalettePicturesOfEveryTemplate(benchmark::State& state) {
  engine::Engine e;
  content::registerTemplates(e);
  const auto names = content::pieceTemplateNames(e);
  for (auto _ : state) {
    for (const std::string& n : names) {
      engine::GameObject* g = e.instantiate(n);
      benchmark::DoNotOptimize(engine::renderThumbnail(*g, content::PalettePictures::kSize));
      e.destroy(g);
    }
    e.frame(1.0f / 60);
  }
  state.counters["pictures"] = static_cast<double>(names.size());
}
BENCHMARK(BM_PalettePicturesOfEveryTemplate)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenTheDesignerWithPicturesKept(benchmark::State& state) {
  engine::Engine e;
  content::registerAll(e);
  e.loadSceneNow("Levelz5");
  e.frame(1.0f / 60);  // the first panel's pictures are made and kept
  for (auto _ : state) {
    e.loadSceneNow("Levelz5");
    e.frame(1.0f / 60);
  }
}
BENCHMARK(BM_OpenTheDesignerWithPicturesKept)->Unit(benchmark::kMillisecond);

}  // namespace
