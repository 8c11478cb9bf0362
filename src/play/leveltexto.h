#pragma once
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The level title of a play scene: the part's title, as part and level
// selection show it, with the level's number in its part (front, three
// outline copies and a shadow), and "LEVEL n" in up to eleven small labels.
// Outside parts 1 to 11 the strings the scene set stay.
class Leveltexto : public engine::Behaviour {
 public:
  std::string texto, textoB;
  engine::Ref<engine::GameObject> textoFront, textoSombra;
  std::array<engine::Ref<engine::GameObject>, 3> textoPerfil;  // textoPerfil1 .. textoPerfil3
  std::array<engine::Ref<engine::GameObject>, 11> textos;      // texto1 .. texto11

  void start() override;

  // "EASY  LEVEL " ... "POOLS 6x6  LEVEL " for parts 1 to 11; empty otherwise.
  static std::string tituloParte(int parte);
};

}  // namespace fontanal
