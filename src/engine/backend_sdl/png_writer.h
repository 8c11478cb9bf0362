#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fontanal::engine {

// Writes RGBA8 pixels whose rows run bottom first (as GL reads them) as a
// PNG with the top row first; false with a reason when it cannot.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int w, int h, std::string& why);

}  // namespace fontanal::engine
