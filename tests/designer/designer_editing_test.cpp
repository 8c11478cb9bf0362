// Palette, deleting, bulk textures, board bounds and turning on the real
// designer scene.
#include <set>

#include "board/move_bloque_design.h"
#include "designer/rotate_camera4.h"
#include "designer_fixture.h"
#include "engine/collider.h"

namespace fontanal::testing {

namespace {

void destroyAllPieces(Engine& e) {
  for (GameObject* go : e.findObjectsWithTag("Pieza")) e.destroy(go);
  e.frame();
}

}  // namespace

// Every piece template can be placed from some panel button: the name a
// button asks for (with some colour selected, for the colour buttons) holds it.
TEST_F(DesignerTest, EveryTemplateIsReachableFromThePalette) {
  openDesigner(57);
  std::set<std::string> reached;
  const std::vector<std::string> names = content::pieceTemplateNames(e());
  ASSERT_GT(names.size(), 50u);
  int panels = 0;
  for (const auto& panel : d()->paneles) {
    ASSERT_TRUE(panel);
    ++panels;
    for (ui::Button* b : panel->getComponentsInChildren<ui::Button>(true))
      for (const auto& bind : b->onClick.bindings()) {
        const std::string arg = engine::OperationTable::asString(bind.arg);
        std::vector<std::string> requests;
        if (bind.operation == "IncluirPiezaColor") {
          for (int c = 0; c <= 8; ++c) {
            d()->PiezaColor(c);
            requests.push_back(d()->coloredRequest(arg));
          }
        } else {
          ASSERT_TRUE(bind.operation == "IncluirPieza" || bind.operation == "IncluirPiezaColor2") << bind.operation;
          requests.push_back(arg);
        }
        for (const std::string& r : requests)
          for (const std::string& n : names)
            if (r.find(n) != std::string::npos) reached.insert(n);
      }
  }
  EXPECT_EQ(panels, UIManagerScriptDesign::kNumPanels);
  for (const std::string& n : names) EXPECT_TRUE(reached.count(n)) << n << " cannot be placed from any panel";

  // One panel at a time.
  tap("TabCubetasC");
  int shown = 0;
  for (const auto& panel : d()->paneles) shown += panel->activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(e().find("PanelCubetasC"));
}

TEST_F(DesignerTest, ColourRequestsAndPoolMarks) {
  openDesigner(57);
  d()->PiezaColor(1);
  EXPECT_EQ(d()->coloredRequest("CubFuenteGC3"), "CubFuenteGB3");
  EXPECT_EQ(d()->coloredRequest("CubFuenteGC5"), "CubFuenteGC5Azul");
  d()->PiezaColor(2);
  EXPECT_EQ(d()->coloredRequest("CubFuenteGC3"), "CubFuenteGC3Verde");
  d()->PiezaColor(9);  // out of range: every button white, suffix kept
  EXPECT_EQ(d()->nombrePieza1, "Verde");
  EXPECT_EQ(d()->botonPVerde->getComponent<ui::Graphic>()->color, Vec4(1));

  // A coloured shape button places the template of the selected colour.
  d()->PiezaColor(2);
  d()->IncluirPiezaColor("Hierba1_1");
  EXPECT_NE(newest("Hierba1_1Verde"), nullptr);
  // Violet and red: the catalogue's names, not the designer's short marks.
  d()->PiezaColor(3);
  EXPECT_EQ(d()->coloredRequest("Hierba1_1"), "Hierba1_1Violeta");
  d()->PiezaColor(4);
  EXPECT_EQ(d()->coloredRequest("Tierra2_24"), "Tierra2_24Rojo");
  d()->PiezaColor(2);

  // With the fixed toggle on, a pool (ControlPiezaCubetaB only) becomes
  // fixed; with texture 5 on it gets no texture.
  d()->PiezaFija();
  d()->doTextura5();
  d()->IncluirPiezaColor2("CubFuenteG1Col3");
  GameObject* pool = newest("CubFuenteG1Col3");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->name(), "CubFuenteG1Col3") << "a pool with a colour of its own keeps it, one suffix";
  const PieceFlags f = config(pool, NameFamily::ControlPiezaCubetaB)->flags();
  EXPECT_TRUE(f.esPiezaFija);
  EXPECT_FALSE(f.esTextura5);

  // A colourless target takes the mark, from the coloured template it will load as.
  d()->IncluirPiezaColor2("CuFuenteT4");
  GameObject* target = newest("CuFuenteT4");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "CuFuenteT4Col2");
  EXPECT_EQ(d()->ultimaPlantilla.name, "CuFuenteT4Col2");
  // The next pool, after a colour with no mark, gets none.
  d()->PiezaColor(5);
  d()->IncluirPiezaColor2("CuFuenteT5");
  ASSERT_NE(newest("CuFuenteT5"), nullptr);
  EXPECT_EQ(newest("CuFuenteT5")->name().rfind("CuFuenteT5Col", 0), std::string::npos);
}

// Every palette button, pressed as the maker presses it with each of a few
// colours selected, places exactly one piece: the template the button shows,
// which its saved name builds again, with at most one colour suffix.
TEST_F(DesignerTest, EveryPaletteButtonPlacesOnePieceThatLoadsAsItself) {
  openDesigner(57);
  const std::vector<std::string> names = content::pieceTemplateNames(e());
  int buttons = 0;
  for (const auto& panel : d()->paneles)
    for (ui::Button* b : panel->getComponentsInChildren<ui::Button>(true))
      for (const auto& bind : b->onClick.bindings()) {
        const std::string arg = engine::OperationTable::asString(bind.arg);
        for (int colour : {0, 1, 2, 3, 4, 5}) {
          SCOPED_TRACE(bind.operation + "(" + arg + ") colour " + std::to_string(colour));
          d()->PiezaColor(colour);
          destroyAllPieces(e());
          b->onClick.invoke();
          frames(1);
          std::vector<GameObject*> placed;
          for (GameObject* go : e().findObjectsWithTag("Pieza"))
            if (!go->destroyRequested()) placed.push_back(go);
          const bool fountainInNoColour = bind.operation == "IncluirPiezaColor" && (colour == 0 || colour == 5);
          if (fountainInNoColour) {
            EXPECT_LE(placed.size(), 1u);
            continue;
          }
          ASSERT_EQ(placed.size(), 1u);
          const std::string& name = placed[0]->name();
          const auto built = matchTemplate(name, names);
          ASSERT_TRUE(built) << name;
          EXPECT_EQ(names[*built], d()->ultimaPlantilla.name) << name << " loads as the piece placed";
          if (bind.operation == "IncluirPieza") {
            EXPECT_EQ(name.rfind(arg, 0), 0u) << "the piece the button shows";
          }
          std::size_t marks = 0;
          for (std::size_t at = name.find("Col"); at != std::string::npos; at = name.find("Col", at + 1)) ++marks;
          EXPECT_LE(marks, 1u) << name;
          if (colourOf(arg)) {
            EXPECT_EQ(colourOf(name), colourOf(arg)) << "a coloured piece keeps its own colour";
          }
          ++buttons;
        }
      }
  EXPECT_GT(buttons, 0);
}

TEST_F(DesignerTest, BorrarPiezaGoesByBoardSizeAndSpawnByPart) {
  openDesigner(257);  // part 6: spawn cell -20 whatever the floor
  tap("boton_board6x6");
  EXPECT_EQ(d()->board, 6);
  EXPECT_FALSE(d()->suelo5x5->activeSelf());
  EXPECT_TRUE(d()->suelo6x6->activeSelf());
  d()->IncluirPieza("CanalCruz");
  EXPECT_EQ(newest("CanalCruz")->transform()->position(), Vec3(-20, geometry::kGroundRootY, -20));
  for (float c : {-40.0f, -60.0f}) {
    e().instantiate("BloqueFijo", Vec3(c, geometry::rootY(0), c));
    e().instantiate("BloqueFijo", Vec3(c, geometry::rootY(2), c));  // any height
  }
  e().instantiate("BloqueFijo", Vec3(-40, geometry::rootY(0), -20));  // same x only
  frames(1);

  struct Case {
    const char* button;
    float cell;
  };
  for (const Case& c : {Case{"boton_BorrarPieza", -40.0f}, Case{"boton_BorrarPieza7x7", -60.0f}}) {
    ASSERT_EQ(piecesAt(c.cell, c.cell), 2) << c.button;
    tap(c.button);
    frames(1);
    EXPECT_EQ(piecesAt(c.cell, c.cell), 0) << c.button;
  }
  EXPECT_EQ(piecesAt(-20, -20), 1) << "the spawned piece is not on the 6x6 delete cell";
  EXPECT_EQ(piecesAt(-40, -20), 1);
  tap("boton_board5x5");
  tap("boton_BorrarPieza");
  frames(1);
  EXPECT_EQ(piecesAt(-20, -20), 0);
  EXPECT_EQ(UIManagerScriptDesign::deleteCell(4), 0.0f);
}

// What each bulk operation writes, piece by piece.
TEST_F(DesignerTest, BulkTexturesFollowTheGroupTable) {
  openDesigner(57);
  struct Piece {
    const char* tmpl;
    NameFamily behaviour;
    PieceFlags start;
  };
  PieceFlags fixed;
  fixed.esPiezaFija = true;
  PieceFlags fixed67 = fixed;
  fixed67.esTextura6 = fixed67.esTextura7 = true;
  fixed67.esTextura4 = true;
  const std::vector<Piece> pieces = {
      {"Bloque1_1Azul", NameFamily::ControlPiezaFuente, PieceFlags{}},
      {"PiedraFuente5", NameFamily::ControlPiezaPfuente, fixed67},
      {"BloqueFijo", NameFamily::ControlFijo, PieceFlags{}},  // not fixed: never touched
      {"BloquePilars", NameFamily::ControlFijo, PieceFlags{}},
      {"LadrilloLateral2", NameFamily::cambiaMascara, PieceFlags{}},
      {"CanalRecto13", NameFamily::ControlPieza, fixed},  // in no group
  };
  auto set = [](PieceFlags f, std::initializer_list<bool PieceFlags::*> on,
                std::initializer_list<bool PieceFlags::*> off) {
    for (auto m : on) f.*m = true;
    for (auto m : off) f.*m = false;
    return f;
  };
  using P = PieceFlags;
  struct Op {
    const char* button;
    // Expected flags of each piece after the operation, from its start flags.
    std::function<PieceFlags(std::size_t, const PieceFlags&)> expect;
  };
  auto fixOn = [](PieceFlags f) {
    f.esPiezaFija = true;
    return f;
  };
  const std::vector<Op> ops = {
      {"boton_t2All",
       [&](std::size_t i, const P& f) {
         if (i == 2 || i == 5) return f;
         if (i == 1) return set(f, {&P::esTextura2}, {&P::esTextura3, &P::esTextura5});
         return fixOn(set(f, {&P::esTextura2},
                          {&P::esTextura3, &P::esTextura4, &P::esTextura5, &P::esTextura6, &P::esTextura7}));
       }},
      {"boton_t3All",
       [&](std::size_t i, const P& f) {
         if (i == 2 || i == 5) return f;
         if (i == 1) return set(f, {&P::esTextura3}, {&P::esTextura2, &P::esTextura5});  // 6 and 7 stay
         return fixOn(set(f, {&P::esTextura3}, {&P::esTextura2, &P::esTextura4, &P::esTextura5}));
       }},
      {"boton_t4All",
       [&](std::size_t i, const P& f) {
         if (i == 1 || i == 2 || i == 5) return f;  // stone fountains are left alone
         return fixOn(set(f, {&P::esTextura4}, {}));
       }},
      {"boton_t6All",
       [&](std::size_t i, const P& f) {
         if (i == 2 || i == 5) return f;
         return i == 1 ? set(f, {&P::esTextura6}, {}) : fixOn(set(f, {&P::esTextura6}, {}));
       }},
  };
  for (const Op& op : ops) {
    destroyAllPieces(e());
    std::vector<GameObject*> made;
    for (const Piece& p : pieces) {
      GameObject* g = e().instantiate(p.tmpl, Vec3(0, geometry::kGroundRootY, 0));
      ASSERT_NE(g, nullptr) << p.tmpl;
      config(g, p.behaviour)->setFlags(p.start);
      made.push_back(g);
    }
    tap(op.button);
    for (std::size_t i = 0; i < pieces.size(); ++i)
      EXPECT_EQ(config(made[i], pieces[i].behaviour)->flags(), op.expect(i, pieces[i].start))
          << op.button << " on " << pieces[i].tmpl;
  }
}

// Board bounds: a target surface below the lowest cell is taken as the lowest cell.
TEST_F(DesignerTest, BoardBoundsClampTheTarget) {
  struct Case {
    const char* board;
    float surfaceX;
    float expectedX, minX, minX2;
  };
  for (const Case& c : {Case{"boton_board7x7", -70, -60, -80, -60}, Case{"boton_board5x5", -40, -20, -40, -20}}) {
    openDesigner(57);
    tap(c.board);
    EXPECT_EQ(MoveBloqueDesign2::minX, c.minX);
    EXPECT_EQ(MoveBloqueDesign2::minZ2, c.minX2);
    GameObject* surface = e().createObject("Superficie");
    surface->setTag("Map");
    surface->transform()->setPosition(Vec3(c.surfaceX, 0.5f, 20));
    surface->addComponent<BoxCollider>()->setSize(Vec3(20, 0.6f, 20));
    d()->IncluirPieza("CanalCruz");
    GameObject* piece = newest("CanalCruz");
    frames(1);
    // Over the part of the surface beyond the lowest cell.
    dragPiece(piece, Vec3(c.surfaceX - 6, 0.8f, 20));
    EXPECT_EQ(drag()->planoGuia->transform()->position().x, c.expectedX) << c.board;
    frames(35);
    EXPECT_EQ(piece->transform()->position().x, c.expectedX) << c.board;
  }
}

TEST_F(DesignerTest, ClimbStopsAtThreeLevelsAndMovesIgnoreTheLock) {
  openDesigner(57);
  shared::ControladorJuego::piezasMovibles = false;  // as when a level is complete
  // Four occupied levels; triggers, so the carry ray still meets the cell.
  for (int k = 0; k < 4; ++k) {
    GameObject* b = e().createObject("Ocupado");
    b->transform()->setPosition(Vec3(40, geometry::rootY(k), 40));
    auto* box = b->addComponent<BoxCollider>();
    box->setSize(Vec3(geometry::kBodyWidth, geometry::kBodyHeight, geometry::kBodyWidth));
    box->setTrigger(true);
  }
  d()->IncluirPieza("CanalCruz");
  GameObject* piece = newest("CanalCruz");
  frames(1);
  dragPiece(piece, Vec3(40, geometry::kCellSurfaceY + 0.3f, 40));
  frames(35);
  EXPECT_EQ(piece->transform()->position().x, 40.0f);
  EXPECT_FLOAT_EQ(piece->transform()->position().y, geometry::rootY(3));
}

TEST_F(DesignerTest, TurnsGoInQuarterTurns) {
  openDesigner(57);
  auto* rig = e().findObjectOfType<RotateCamera4>();
  ASSERT_NE(rig, nullptr);
  tap("boton_RotacionDerecha");
  EXPECT_EQ(rig->wantedRotationAngle, 90.0f);
  tap("boton_RotacionDerecha");  // during the turn: nothing new
  EXPECT_EQ(rig->wantedRotationAngle, 90.0f);
  frames(120);
  EXPECT_NEAR(rig->currentRotationAngle, 90.0f, 0.5f);
  tap("boton_RotacionIzquierda");
  EXPECT_EQ(rig->wantedRotationAngle, 0.0f);
  frames(120);
  EXPECT_NEAR(rig->currentRotationAngle, 0.0f, 0.5f);
}

TEST_F(DesignerTest, NextOpensTheNextLevelInThePartsPlayScene) {
  openDesigner(50);
  tap("boton_botonNextDown");
  frames(1);
  EXPECT_EQ(e().sceneName(), "Levely5");
  EXPECT_EQ(shared::ControladorJuego::nivelActual, 51);
}

}  // namespace fontanal::testing

namespace fontanal::testing {

// The older drag: the piece follows at once and drops straight onto the
// guide plane, with no glide and no water-detection switching.
TEST_F(DesignerTest, OlderDragDropsAtOnce) {
  openDesigner(57);
  drag()->setEnabled(false);
  auto* older = e().createObject("MoveBloqueDesign")->addComponent<MoveBloqueDesign>();
  older->planoGuia = drag()->planoGuia;
  older->distancia = geometry::kDistancia;
  d()->IncluirPieza("CanalCruz");
  GameObject* piece = newest("CanalCruz");
  frames(1);
  const bool waterBefore = waterOn(piece);
  const Vec3 cell(40, geometry::kCellSurfaceY, 0);
  const std::uint64_t f0 = now() + 1;
  const Vec2 from = screenOf(piece->transform()->position() + Vec3(0, 3.0f, 0));
  at(f0, InputEvent::Type::PointerDown, from);
  at(f0 + 1, InputEvent::Type::PointerMove, carryPointer(cell + Vec3(0, 0.3f, 0)));
  at(f0 + 3, InputEvent::Type::PointerUp, carryPointer(cell + Vec3(0, 0.3f, 0)));
  while (now() < f0 + 2) e().frame();
  EXPECT_TRUE(older->isMouseDragging);
  EXPECT_EQ(waterOn(piece), waterBefore) << "no switching while carried";
  e().frame();  // release
  EXPECT_FALSE(older->isMouseDragging);
  EXPECT_EQ(piece->transform()->position().x, 40.0f);
  EXPECT_EQ(piece->transform()->position().z, 0.0f);
  EXPECT_FLOAT_EQ(piece->transform()->position().y, geometry::kGroundRootY);
}

}  // namespace fontanal::testing

namespace fontanal::testing {

// Pointing at a piece's top drops onto it; a pool's top takes nothing.
TEST_F(DesignerTest, PiecesStackByPointingAtTheirTops) {
  openDesigner(57);
  // A channel's top is a drop surface in its template; a fountain's only in
  // play, so the designer gives it one.
  float x = 0;
  for (const char* base : {"CanalCruz", "Hierba1_1Azul"}) {
    x += 20;
    d()->IncluirPieza(base);
    GameObject* under = newest(base);
    frames(1);
    moveTo(under, x, 0);
    ASSERT_EQ(under->transform()->position().x, x) << base;
    d()->IncluirPieza("BloqueFijo");
    GameObject* block = newest("BloqueFijo");
    frames(1);
    dragPiece(block, Vec3(x, geometry::kGroundRootY + geometry::kDropSurfaceAbove + 0.1f, 0));
    frames(35);
    EXPECT_EQ(block->transform()->position().x, x) << base;
    EXPECT_NEAR(block->transform()->position().y, geometry::rootY(1), 1e-4f) << base;
  }

  d()->IncluirPiezaColor2("CubFuenteG1Col1");
  GameObject* pool = newest("CubFuenteG1Col1");
  frames(1);
  moveTo(pool, 40, 40);
  d()->IncluirPieza("CanalCruz");
  GameObject* other = newest("CanalCruz");
  frames(1);
  dragPiece(other, Vec3(40, geometry::kGroundRootY + geometry::kDropSurfaceAbove + 0.1f, 40));
  frames(35);
  EXPECT_NE(other->transform()->position().x, 40.0f) << "a pool's top takes no piece";
}

}  // namespace fontanal::testing
