// Scenario tests of the water network on tiny boards.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/shared/ui_manager_script.h"
#include "engine/audio/null_audio_device.h"
#include "engine/render/mesh_renderer.h"
#include "water/agua_control.h"
#include "water/fuente_cubeta_b.h"
#include "water/fuente_test1.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using Network = WaterBoard;
using CJ = shared::ControladorJuego;

// Follows the water stage by stage: after 2 frames the channel is filled but still closed, 72
// frames later the pool is full and counted, and with numFuentes equal to the 1 required the next
// check completes the level.
TEST_F(Network, FountainFeedsAChannelIntoAPoolOfItsColourAndTheLevelCompletes) {
  put("Hierba1_3Azul", -20, 0);
  put("CanalRecto13", 0, 0);
  put("CubFuenteG1Col1", 20, 0);
  open();
  frames(2);
  EXPECT_EQ(CJ::requiredFuentes, 1);
  EXPECT_EQ(hayOrigen(piece(0, 0)), 1) << "the channel takes the fountain's water at its side 1";
  EXPECT_EQ(hayOrigen(piece(20, 0)), 0) << "outlets stay closed during espera";
  // Sound has to be on before the pool fills. Plays are compared with an earlier count, so sounds
  // made while the board opened do not matter.
  shared::UIManagerScript::sonidoFuen = 1;
  auto& device = dynamic_cast<engine::audio::NullAudioDevice&>(e().audioDevice());
  auto plays = [&] {
    return std::count_if(device.events().begin(), device.events().end(),
                         [](const auto& ev) { return ev.kind == engine::audio::NullAudioDevice::Event::Play; });
  };
  const auto playsBefore = plays();
  seconds(1.2f);
  EXPECT_GT(plays(), playsBefore) << "the pool sounds as it fills";
  EXPECT_EQ(hayOrigen(piece(20, 0)), 1);
  EXPECT_EQ(body(piece(20, 0))->hayColor, "color1");
  EXPECT_EQ(CJ::numFuentes, 1);
  auto* poolInlet = inlet<FuenteCubetaB>(piece(20, 0), 1);
  ASSERT_NE(poolInlet, nullptr);
  EXPECT_TRUE(poolInlet->Agua1) << "basin water shown";
  EXPECT_TRUE(poolInlet->Agua2) << "fountain raised";
  // The next completion check (every 51 counted frames) completes the level.
  frames(52);
  EXPECT_TRUE(CJ::misionComplete);
}

TEST_F(Network, WrongColourIsRefusedWithTheNoEntryPlaneWhichGoesWithTheWater) {
  put("Hierba1_3Rojo", -20, 0);
  put("CanalRecto13", 0, 0);
  put("CubFuenteG1Col1", 20, 0);
  open();
  seconds(1.5f);
  engine::GameObject* pool = piece(20, 0);
  EXPECT_EQ(hayOrigen(pool), 0);
  EXPECT_EQ(CJ::numFuentes, 0);
  auto* side1 = inlet<FuenteCubetaB>(pool, 1);
  ASSERT_NE(side1, nullptr);
  ASSERT_TRUE(side1->planoNoEntra);
  EXPECT_TRUE(side1->planoNoEntra->activeSelf());
  auto* r = side1->planoNoEntra->getComponent<engine::MeshRenderer>();
  // Colours are indexed from 1, with red as 4, so the plane shows the arriving water's colour and
  // not the pool's own, color1.
  EXPECT_EQ(r->sharedMaterial(), side1->materialColorK[4]) << "in the refused water's colour";
  // The water goes: the channel is lifted (its detection switched off).
  child(piece(0, 0), "esferas")->setActive(false);
  frames(2);
  EXPECT_FALSE(side1->planoNoEntra->activeSelf());
  // Runs past at least one completion check, so false here means that the check refused and not
  // that it was still to come.
  frames(52);
  EXPECT_FALSE(CJ::misionComplete);
}

TEST_F(Network, LiftingAChannelEmptiesEverythingDownstreamPieceByPiece) {
  put("Hierba1_3Azul", -40, 0);
  put("CanalRecto13", -20, 0);
  put("CanalRecto13", 0, 0);
  put("CanalRecto13", 20, 0);
  put("CubFuenteG1Col1", 40, 0);
  open();
  const int before = CJ::numFuentes;
  seconds(3);
  for (float x : {-20.f, 0.f, 20.f, 40.f}) ASSERT_EQ(hayOrigen(piece(x, 0)), 1) << x;
  ASSERT_EQ(CJ::numFuentes, before + 1);

  child(piece(-20, 0), "esferas")->setActive(false);
  // Read before another frame is run: switching the detection off empties the piece within the
  // call itself, while the pieces downstream need frames to notice.
  EXPECT_EQ(hayOrigen(piece(-20, 0)), 0) << "the lifted piece empties at once";
  // Holds, for the pieces at x = 0, 20 and 40, the first frame on which each was seen empty; -1
  // stands for not yet.
  int emptied[3] = {-1, -1, -1};
  for (int f = 1; f <= 6; ++f) {
    frames(1);
    for (int i = 0; i < 3; ++i)
      if (emptied[i] < 0 && hayOrigen(piece(20.0f * i, 0)) == 0) emptied[i] = f;
  }
  // The first piece must empty on frame 1 exactly, and each later one at most a frame after the
  // piece before it. Both 1, 2, 3 and 1, 1, 1 pass; 1, 3, 4 fails.
  EXPECT_GE(emptied[0], 1);
  EXPECT_LE(emptied[0], 1);
  EXPECT_LE(emptied[1], emptied[0] + 1);
  EXPECT_LE(emptied[2], emptied[1] + 1);
  EXPECT_GE(emptied[2], 1);
  for (float x : {0.f, 20.f}) {
    auto* in = inlet<FuenteTest1>(piece(x, 0), 1);
    EXPECT_FALSE(in->esfera[3]->activeSelf()) << "outlet closed at " << x;
  }
  EXPECT_EQ(CJ::numFuentes, before);

  // Put back (detection on again): the water comes through trigger entries.
  child(piece(-20, 0), "esferas")->setActive(true);
  seconds(3);
  EXPECT_EQ(hayOrigen(piece(40, 0)), 1);
  EXPECT_EQ(CJ::numFuentes, before + 1);
}

// The new place is beside the pool but only diagonal to the fountain, so water could reach the
// pool only if the channel had kept its old source while being carried.
TEST_F(Network, ACarriedChannelDroppedElsewhereCarriesNoWater) {
  put("Hierba1_3Azul", -20, 0);
  put("CanalRecto13", 0, 0);
  put("CubFuenteG1Col1", 20, 20);
  open();
  seconds(1.5f);
  engine::GameObject* ch = piece(0, 0);
  ASSERT_EQ(hayOrigen(ch), 1);
  // Carried: detection off, moved beside the pool, at the same level, dropped.
  child(ch, "esferas")->setActive(false);
  ch->transform()->setPosition(engine::Vec3(0, geometry::rootY(0), 20));
  frames(1);
  child(ch, "esferas")->setActive(true);
  // 120 frames, well over the 72 in which a fed channel fills its pool in the first test, so a
  // source kept by mistake would have shown.
  seconds(2);
  EXPECT_EQ(hayOrigen(ch), 0);
  EXPECT_FALSE(inlet<FuenteTest1>(ch, 1)->esfera[3]->activeSelf());
  EXPECT_EQ(hayOrigen(piece(20, 20)), 0) << "the pool gets nothing from a channel no longer fed";
  EXPECT_EQ(CJ::numFuentes, 0);
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

TEST_F(Network, NoTriggerEventReachesAnInletBeforeItsPieceIsWired) {
  put("Hierba1_3Azul", -20, 0);
  open();
  frames(2);
  // A channel whose water control has not started yet, with water already at its side 1.
  engine::GameObject* ch = e().instantiate("CanalRecto13", engine::Vec3(0, geometry::rootY(0), 0));
  auto* control = ch->getComponentInChildren<AguaControl>();
  // Switched off before the new channel has run a frame, so its inlets stay unwired while the
  // fountain's water already overlaps side 1.
  control->setEnabled(false);
  frames(3);
  auto* in = inlet<FuenteTest1>(ch, 1);
  EXPECT_FALSE(in->wired());
  EXPECT_FALSE(in->triggered) << "the water stood there, but the inlet heard nothing";
  control->setEnabled(true);
  // The water has not moved since, so its entry must be delivered late, once the inlet is wired;
  // otherwise a piece set down in standing water would stay dry.
  frames(2);
  EXPECT_TRUE(in->wired());
  EXPECT_EQ(hayOrigen(ch), 1) << "once wired, the standing water enters";
  // For water entering at side 1, the way back is closed and the opposite side 3 is open to pour
  // from.
  EXPECT_EQ(in->esf[1], false);
  EXPECT_EQ(in->esf[3], true);
}

}  // namespace
}  // namespace fontanal::testing
