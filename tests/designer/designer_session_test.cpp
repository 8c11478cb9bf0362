// A maker's session on the real designer scene, driven by scripted input:
// place, glide, colour, fix, save, then play the saved level in design mode.
#include <algorithm>
#include <map>

#include "content/frontend_scenes.h"
#include "core/nrbf_reader.h"
#include "core/parts.h"
#include "designer/rotate_camera4.h"
#include "designer_fixture.h"
#include "engine/files.h"
#include "engine/ui/text.h"
#include "pieces/control_pieza_c.h"
#include "pieces/control_pieza_cubeta_b.h"

namespace fontanal::testing {

namespace {

struct Entry {
  float x, y, z;
  std::string code;
};
std::map<std::string, Entry> byName(const Save& s) {
  std::map<std::string, Entry> m;
  for (std::size_t i = 0; i < s.pieza.size(); ++i)
    m[*s.pieza[i]] = {s.positionx[i], s.positiony[i], s.positionz[i], s.codeAt(i)};
  return m;
}

}  // namespace

TEST_F(DesignerTest, PlaceGlideColourFixSaveAndPlayInDesignMode) {
  openDesigner(57);
  ASSERT_NE(d(), nullptr);
  const float spawn = UIManagerScriptDesign::spawnCell(2);
  ASSERT_EQ(spawn, -20.0f);

  // A movable channel with texture 3, from the channels panel.
  tap("botonPToggle2");  // Tex 3
  ASSERT_TRUE(d()->textura3);
  tap("Pieza_CanalRecto13");
  GameObject* channel = newest("CanalRecto13");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->transform()->position(), Vec3(spawn, geometry::kGroundRootY, spawn));
  PieceFlags f = config(channel, NameFamily::ControlPieza)->flags();
  EXPECT_TRUE(f.esTextura3);
  EXPECT_FALSE(f.esPiezaFija);

  // The designer glide: water detection off until the 16th glide frame, the
  // exact place only at the 31st. The release frame is the first glide frame.
  const Vec3 cell(20, geometry::kCellSurfaceY, 20);
  dragPiece(channel, cell + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(drag()->fijarPieza) << "the drop did not start a glide";
  EXPECT_EQ(drag()->contadorFijar, 1);
  EXPECT_EQ(drag()->planoGuia->transform()->position(), cell);
  frames(14);
  EXPECT_EQ(drag()->contadorFijar, 15);
  EXPECT_FALSE(waterOn(channel));
  frames(1);
  EXPECT_TRUE(waterOn(channel)) << "live again from the 16th glide frame";
  frames(14);
  EXPECT_TRUE(drag()->fijarPieza);
  EXPECT_GT(glm::length(channel->transform()->position() - Vec3(20, geometry::kGroundRootY, 20)), 1e-3f);
  frames(1);
  EXPECT_FALSE(drag()->fijarPieza);
  EXPECT_EQ(channel->transform()->position().x, 20.0f);
  EXPECT_EQ(channel->transform()->position().z, 20.0f);
  EXPECT_FLOAT_EQ(channel->transform()->position().y, geometry::kGroundRootY);

  // A fixed channel.
  tap("botonPToggle2");  // Tex 3 off
  tap("botonPToggle0");  // Fixed
  tap("Pieza_CanalGiro12");
  GameObject* fixed = newest("CanalGiro12");
  ASSERT_NE(fixed, nullptr);
  EXPECT_TRUE(config(fixed, NameFamily::ControlPieza)->flags().esPiezaFija);
  frames(1);
  moveTo(fixed, 40, 20);
  tap("botonPToggle0");  // Fixed off

  // The green pool's button, with green selected: the pool it shows, one mark.
  tap("botonPColor2");
  EXPECT_EQ(d()->nombrePieza1, "Verde");
  tap("TabCubetasA");
  tap("Pieza_CubFuenteG1Col2");
  GameObject* pool = newest("CubFuenteG1Col2");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->name(), "CubFuenteG1Col2");
  EXPECT_EQ(pool->getComponent<ControlPiezaCubetaB>()->color, 2) << "the designer shows the colour it saves";
  frames(1);
  moveTo(pool, 0, 40);
  EXPECT_EQ(pool->transform()->position().x, 0.0f);
  // The next pool in yellow (colour 5) gets no mark; it is deleted again.
  tap("botonPColor5");
  tap("Pieza_CubFuenteG1Col1");
  EXPECT_EQ(newest("CubFuenteG1Col1")->name(), "CubFuenteG1Col1");
  tap("boton_BorrarPieza");
  frames(1);
  EXPECT_EQ(piecesAt(spawn, spawn), 0);

  // Save the level and its solution into the designer's folder.
  const Save made = d()->designerRecord();
  const std::string channelName = channel->name(), fixedName = fixed->name();
  ASSERT_EQ(made.pieza.size(), 3u);
  tap("boton_salvarEscena");
  tap("boton_salvarSolucion");
  const auto level = files::readAll(dir() / "designer" / "gm57.bytes");
  const auto solution = files::readAll(dir() / "designer" / "so57.bytes");
  ASSERT_TRUE(level && solution);
  const auto written = byName(*readLevelFile(*level).save);
  EXPECT_EQ(written.at(channelName).code, "B");
  EXPECT_EQ(written.at(fixedName).code, "Y");
  EXPECT_EQ(written.at("CubFuenteG1Col2").code, "N");
  EXPECT_EQ(byName(*readLevelFile(*solution).save).size(), 3u);

  // Level 57 in its play scene in design mode: the same board.
  shared::UIManagerSelScript::var_design = 0;
  ASSERT_TRUE(e().loadSceneNow(std::string(playSceneOfPart(2))));
  frames(1);
  auto* slm = e().findObjectOfType<SaveLoadManager>();
  ASSERT_NE(slm, nullptr);
  const auto expected = byName(made);
  const auto played = byName(slm->collect());
  ASSERT_EQ(played.size(), expected.size());
  for (const auto& [name, en] : expected) {
    ASSERT_TRUE(played.count(name)) << name;
    const Entry& p = played.at(name);
    EXPECT_EQ(p.x, en.x) << name;
    EXPECT_EQ(p.y, en.y) << name;
    EXPECT_EQ(p.z, en.z) << name;
    EXPECT_EQ(p.code, en.code) << name;
  }
  GameObject* movable = nullptr;
  for (GameObject* go : e().findObjectsWithTag("Pieza"))
    if (go->name() == channelName) movable = go;
  ASSERT_NE(movable, nullptr);
  EXPECT_FALSE(config(movable, NameFamily::ControlPieza)->flags().esPiezaFija);
  EXPECT_TRUE(config(movable, NameFamily::ControlPieza)->flags().esTextura3);
  EXPECT_EQ(movable->transform()->find("objeto")->gameObject()->layer(), layers::kBloque) << "stays movable";
  auto* greenPool = e().find("CubFuenteG1Col2")->getComponent<ControlPiezaCubetaB>();
  ASSERT_NE(greenPool, nullptr);
  EXPECT_EQ(greenPool->color, 2);
  EXPECT_EQ(shared::ControladorJuego::requiredFuentes, 1);
}

}  // namespace fontanal::testing

namespace fontanal::testing {

TEST_F(DesignerTest, TestPlaySavesAndOpensThePlaySceneInDesignMode) {
  openDesigner(312);  // part 7: 6x6 play scene, spawn cell -40
  shared::UIManagerSelScript0::var_design = 0;
  d()->IncluirPieza("CanalCruz");
  ASSERT_EQ(newest("CanalCruz")->transform()->position().x, -40.0f);
  frames(1);
  tap("boton_botonProbarDown");
  frames(1);
  EXPECT_EQ(e().sceneName(), "Levely5_6x6");
  EXPECT_EQ(shared::UIManagerSelScript0::var_design, 1);
  EXPECT_EQ(shared::UIManagerSelScript::var_design, 0);
  EXPECT_TRUE(files::exists(dir() / "designer" / "gm312.bytes"));
  GameObject* played = e().find("CanalCruz");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->transform()->position().x, -40.0f);
}

// From a test play the menu leads back to the designer, with the board the
// maker was editing: the same pieces, names, places, colours and codes.
TEST_F(DesignerTest, TestPlayLeadsBackToTheDesignerWithTheBoard) {
  content::registerFrontendScenes(e());
  openDesigner(312);
  d()->IncluirPieza("CanalCruz");
  frames(1);
  moveTo(newest("CanalCruz"), 0, 20);
  d()->PiezaFija();
  d()->IncluirPieza("CanalGiro12");
  d()->PiezaFija();
  d()->IncluirPiezaColor2("CuFuenteT3");  // marked blue
  frames(1);
  const Save made = d()->designerRecord();
  ASSERT_EQ(made.pieza.size(), 3u);
  tap("boton_botonProbarDown");
  frames(1);
  ASSERT_EQ(e().sceneName(), "Levely5_6x6");
  ui::layout(e());
  EXPECT_EQ(e().find("MenuButton")->getComponentInChildren<ui::Text>()->text, "EDIT");
  tap("MenuButton");
  frames(2);
  ASSERT_EQ(e().sceneName(), "Levelz5");
  ASSERT_NE(d(), nullptr);
  EXPECT_EQ(d()->board, 6) << "the floor the pieces stand on";
  auto sorted = [](Save s) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < s.pieza.size(); ++i)
      rows.push_back(*s.pieza[i] + " " + std::to_string(s.positionx[i]) + " " + std::to_string(s.positiony[i]) + " " +
                     std::to_string(s.positionz[i]) + " " + s.codeAt(i));
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  EXPECT_EQ(sorted(d()->designerRecord()), sorted(made));
  GameObject* target = e().find("CuFuenteT3Col1");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getComponent<ControlPiezaC>()->color, 1);
  // Level selection ends the test play: its menu leads there again.
  tap("boton_botonMenuDown");
  frames(2);
  EXPECT_EQ(e().sceneName(), "SelLevel1");
  EXPECT_FALSE(shared::UIManagerScriptDesign::probando);
}

TEST_F(DesignerTest, ALeftPressDuringARightTurnIsConsumed) {
  openDesigner(57);
  auto* rig = e().findObjectOfType<RotateCamera4>();
  UIManagerScriptDesign::giroDerecha = true;
  frames(1);
  EXPECT_EQ(rig->wantedRotationAngle, 90.0f);
  UIManagerScriptDesign::giroIzda = true;
  frames(1);
  // Consumed at once without turning left...
  EXPECT_FALSE(UIManagerScriptDesign::giroIzda);
  EXPECT_EQ(rig->wantedRotationAngle, 90.0f);
  // ...and the next frame snaps to the right turn's target and turns right again.
  frames(1);
  EXPECT_EQ(rig->wantedRotationAngle, 180.0f);
  EXPECT_GE(rig->currentRotationAngle, 90.0f);
  frames(200);
  EXPECT_NEAR(rig->currentRotationAngle, 180.0f, 3.0f);
}

}  // namespace fontanal::testing
