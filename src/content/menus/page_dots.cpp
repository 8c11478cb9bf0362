/*
 * Marks the current page by keeping its dot opaque and the others at 0.4 alpha; dots[0] belongs to
 * ventana 1, and empty entries are skipped.
 */
#include "content/menus/page_dots.h"

#include "frontend/ui_manager_sel_script.h"

namespace fontanal::content::menus {

void PageDots::update() {
  for (std::size_t i = 0; i < dots.size(); ++i)
    if (auto* d = dots[i].get())
      d->color = static_cast<int>(i) + 1 == UIManagerSelScript::ventana ? engine::Vec4(1, 1, 1, 1)
                                                                        : engine::Vec4(1, 1, 1, 0.4f);
}

}  // namespace fontanal::content::menus
