#include "engine/ui/glyph_atlas.h"

namespace fontanal::engine::ui {

namespace {
std::uint64_t nextVersion() {
  static std::uint64_t v = 0;
  return ++v;
}
}  // namespace

GlyphAtlas::GlyphAtlas(int pixelSize, int width, int height)
    : pixelSize_(pixelSize),
      width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
      version_(nextVersion()) {}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t cp) const {
  if (cp < latin_.size()) return latin_[cp].present ? &latin_[cp] : nullptr;
  for (auto& [c, g] : extra_)
    if (c == cp) return &g;
  return nullptr;
}

void GlyphAtlas::setGlyph(char32_t cp, const Glyph& g) {
  if (cp < latin_.size()) {
    latin_[cp] = g;
    return;
  }
  for (auto& [c, old] : extra_)
    if (c == cp) {
      old = g;
      return;
    }
  extra_.emplace_back(cp, g);
}

void GlyphAtlas::touch() { version_ = nextVersion(); }

int GlyphAtlas::codePointIndex(char32_t cp) {
  // Printable ASCII, then 160..255, then the marks (see codePoints()).
  if (cp >= 32 && cp < 127) return static_cast<int>(cp - 32);
  if (cp >= 160 && cp < 256) return static_cast<int>(cp - 160 + 95);
  const auto& cps = codePoints();
  for (std::size_t i = 95 + 96; i < cps.size(); ++i)
    if (cps[i] == cp) return static_cast<int>(i);
  return -1;
}

const std::vector<char32_t>& GlyphAtlas::codePoints() {
  static const std::vector<char32_t> cps = [] {
    std::vector<char32_t> v;
    for (char32_t c = 32; c < 127; ++c) v.push_back(c);
    for (char32_t c = 160; c < 256; ++c) v.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2026', U'\u20AC',
                       U'\u2022', U'\u2190', U'\u2192', U'\u2605', U'\u2606'})
      v.push_back(c);
    return v;
  }();
  return cps;
}

}  // namespace fontanal::engine::ui
