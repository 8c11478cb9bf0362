#pragma once
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The level title of a play scene: for parts 1 to 8 the part's title with the
// level's number (front, three outline copies and a shadow) and "LEVEL n" in
// up to eleven small labels. Parts 9 to 11 keep the strings the scene set.
class Leveltexto : public engine::Behaviour {
 public:
  std::string texto, textoB;
  engine::Ref<engine::GameObject> textoFront, textoSombra;
  std::array<engine::Ref<engine::GameObject>, 3> textoPerfil;  // textoPerfil1 .. textoPerfil3
  std::array<engine::Ref<engine::GameObject>, 11> textos;      // texto1 .. texto11

  void start() override;

  // "EASY 1  LEVEL " ... "MANIAC  LEVEL " for parts 1 to 8; empty otherwise.
  static std::string tituloParte(int parte);
};

}  // namespace fontanal
