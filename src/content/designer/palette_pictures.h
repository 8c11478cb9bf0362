#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace fontanal::content {

// Pictures of the designer's palette buttons, each rendered from its piece
// template once per process and kept: a template is cloned in an engine of
// its own (so nothing of it meets the designer's scene), drawn by the CPU
// thumbnail renderer, and thrown away.
class PalettePictures {
 public:
  static constexpr int kSize = 64;  // pixels a side

  // The picture of a template, rendering it now if it is not kept yet; null
  // for a name that is not a template.
  static std::shared_ptr<engine::Texture> of(const std::string& templateName);
  // Renders those of `names` not kept yet, sharing one engine.
  static void prepare(const std::vector<std::string>& names);
  // How many pictures have been rendered in this process.
  static int rendered();
};

}  // namespace fontanal::content
