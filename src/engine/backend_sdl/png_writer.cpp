/*
 * Checks the buffer against the picture's size, flips the rows into a copy and has stb_image_write
 * encode it.
 */
#include "engine/backend_sdl/png_writer.h"

#include <stb_image_write.h>

#include <algorithm>

namespace fontanal::engine {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h, std::string& why) {
  // Widened before multiplying, so the product does not overflow int; 2 by 3 pixels need exactly
  // 24 bytes.
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    why = "no picture to write";
    return false;
  }
  // PNG rows run top first.
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> flipped(rgba.size());
  // With h = 3, output rows 0, 1, 2 take input rows 2, 1, 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                flipped.data() + static_cast<std::size_t>(y) * stride);
  if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(stride))) {
    why = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace fontanal::engine
