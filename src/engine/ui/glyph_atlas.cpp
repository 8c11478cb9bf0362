/*
 * Keeps one size's glyph records, its coverage bytes and a log of changed boxes. Each drew call
 * takes a fresh number from a process-wide counter and logs it with its box; changedSince reads
 * that log to tell the holder of an older copy what to upload again.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <new>

namespace fontanal::engine::ui {

namespace {
// Starts at 1, so a copy marked 0 is older than every atlas and gets the whole sheet.
std::uint64_t nextVersion() {
  static std::uint64_t v = 0;
  return ++v;
}
}  // namespace

GlyphAtlas::Box GlyphAtlas::Box::operator|(const Box& b) const {
  // An empty box must not take part: its default 0, 0 corner would stretch the union to the
  // sheet's origin.
  if (empty()) return b;
  if (b.empty()) return *this;
  return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
}

GlyphAtlas::Box GlyphAtlas::Box::operator&(const Box& b) const {
  const Box o{std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
  return o.empty() ? Box{} : o;
}

// size() reads width_ and height_, so they must stay declared before pixels_. At least one byte is
// requested because calloc may return null for zero, which would look like a failed allocation.
GlyphAtlas::GlyphAtlas(int pixelSize, int width, int height)
    : pixelSize_(pixelSize),
      width_(width),
      height_(height),
      pixels_(static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(size(), 1), 1))),
      version_(nextVersion()) {
  if (!pixels_) throw std::bad_alloc();
  created_ = version_;
}

void GlyphAtlas::drew(const Box& where) {
  // One more row and column past the places: their padding lies only above
  // and left of each glyph.
  const Box sheet{0, 0, width_, height_};
  const Box b = Box{where.x0, where.y0, where.x1 + 1, where.y1 + 1} & sheet;
  version_ = nextVersion();
  inked_ = inked_ | b;
  changes_.emplace_back(version_, b);
}

GlyphAtlas::Box GlyphAtlas::changedSince(std::uint64_t version) const {
  if (version < created_) return {0, 0, width_, height_};
  Box b;
  // Versions ascend, so the walk can stop at the first one not newer: with 5, 8 and 9 logged, a
  // copy at 5 merges 9 and 8.
  for (auto it = changes_.rbegin(); it != changes_.rend() && it->first > version; ++it) b = b | it->second;
  return b;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t cp) const {
  if (cp < latin_.size()) return latin_[cp].present ? &latin_[cp] : nullptr;
  // A pointer into extra_ lasts only until setGlyph appends another code point, which may move the
  // vector.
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
