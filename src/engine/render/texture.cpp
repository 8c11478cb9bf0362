/*
 * Holds RGBA pixels that are filled at construction or made on first need. Pixel reads and writes
 * go through valid(), which runs a pending maker before checking sizes. Edits become visible to
 * version checks only after changed().
 */
#include "engine/render/texture.h"

#include <atomic>

namespace fontanal::engine {

namespace {
std::uint64_t nextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}
int wrapIndex(int i, int n) {
  // The remainder of a negative number is negative in C++: for n = 4, -1 gives -1 and then 3. n
  // must be above zero, which valid() ensures for the callers.
  const int m = i % n;
  return m < 0 ? m + n : m;
}
}  // namespace

Texture::Texture() : version_(nextVersion()) {}

Texture::Texture(std::string n, int w, int h, std::array<std::uint8_t, 4> fill)
    : name(std::move(n)), width(w > 0 ? w : 0), height(h > 0 ? h : 0), version_(nextVersion()) {
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    for (std::size_t k = 0; k < 4; ++k) pixels[i + k] = fill[k];
}

std::shared_ptr<Texture> Texture::deferred(std::string name, int w, int h, Maker make) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w > 0 ? w : 0;
  t->height = h > 0 ? h : 0;
  t->maker_ = std::move(make);
  return t;
}

bool Texture::ensurePixels() const {
  if (maker_) {
    // Taken out first: the maker may read the texture itself.
    Maker make = std::move(maker_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly.
    maker_ = nullptr;
    auto& self = const_cast<Texture&>(*this);
    // Allocated before the maker runs, so its own setPixel() calls pass the size check; bytes it
    // leaves alone stay 255.
    self.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    make(self);
  }
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::array<std::uint8_t, 4> Texture::pixel(int x, int y) const {
  if (!valid()) return {0, 0, 0, 0};
  const std::size_t i =
      (static_cast<std::size_t>(wrapIndex(y, height)) * static_cast<std::size_t>(width) + wrapIndex(x, width)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Texture::setPixel(int x, int y, std::array<std::uint8_t, 4> rgba) {
  if (!valid()) return;
  const std::size_t i =
      (static_cast<std::size_t>(wrapIndex(y, height)) * static_cast<std::size_t>(width) + wrapIndex(x, width)) * 4;
  // The version is not touched here, so many pixels can be set before one changed().
  for (std::size_t k = 0; k < 4; ++k) pixels[i + k] = rgba[k];
}

bool Texture::valid() const { return ensurePixels(); }

void Texture::changed() { version_ = nextVersion(); }

}  // namespace fontanal::engine
