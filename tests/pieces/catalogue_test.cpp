// Walks the whole template list.
#include <gtest/gtest.h>

#include "content/templates/templates.h"
#include "core/piece_configuration.h"
#include "core/piece_names.h"
#include "engine/engine.h"
#include "pieces/control_pieza_c.h"
#include "pieces/control_pieza_cubeta_b.h"
#include "water/fuente_cubeta_c.h"
#include "water/fuente_test3.h"

namespace fontanal {
namespace {

TEST(Catalogue, EveryTemplateKeepsTheRulesOfTheTemplateList) {
  engine::Engine e;
  content::registerTemplates(e);
  const std::vector<std::string> names = e.templateNames();
  const auto violation = templateOrderViolation(names);
  EXPECT_FALSE(violation) << names[violation->first] << " is contained in the later " << names[violation->second];
  int pieces = 0, targets = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    SCOPED_TRACE(name);
    // A saved name finds its own template.
    EXPECT_EQ(matchTemplate(name, names), i);
    engine::GameObject* g = e.instantiate(name);
    ASSERT_NE(g, nullptr);
    if (!g->compareTag("Pieza")) {
      EXPECT_EQ(name.rfind("fx.", 0), 0u) << "only pieces may be named without the fx. prefix";
      continue;
    }
    ++pieces;
    const auto configs = g->getComponents<PieceConfiguration>();
    const NameFamily family = nameFamilyOf(name);
    if (family == NameFamily::NoConfiguration) {
      EXPECT_TRUE(configs.empty());
    } else {
      ASSERT_EQ(configs.size(), 1u);
      EXPECT_EQ(configs[0]->family(), family) << "family by name is the configuration carried";
    }
    EXPECT_FLOAT_EQ(g->transform()->lossyScale().x, 10.0f);
    if (isWaterTarget(name)) {
      ++targets;
      // Every water-target name counts when it fills, or a level could never
      // complete: look at the inlets as the water control wired them.
      e.runFrames(2);
      // The first inlet the piece kept (side-limited ones lose the others).
      engine::Transform* in = nullptr;
      for (int k = 1; k <= 5 && !in; ++k) in = g->transform()->findDeep("origen" + std::to_string(k));
      ASSERT_NE(in, nullptr);
      if (auto* c = in->gameObject()->getComponent<FuenteTest3>())
        EXPECT_GE(c->tipoPieza, 2);
      else if (auto* p = in->gameObject()->getComponent<FuenteCubetaB>())
        EXPECT_TRUE(dynamic_cast<FuenteCubetaC*>(p) || p->tipoFuente != 3);
      else
        ADD_FAILURE() << "a water target without a counting inlet";
    } else {
      EXPECT_EQ(g->getComponent<ControlPiezaC>(), nullptr) << "a coloured piece is always a target";
    }
    e.destroy(g);
    e.runFrames(1);
  }
  EXPECT_GT(pieces, 100);
  EXPECT_GT(targets, 20);
}

}  // namespace
}  // namespace fontanal
