/*
 * Assigns to each value in the core/shared headers what its initializer there gives it. A field
 * added to one of those structs needs a matching line here, or its last value carries over from
 * one test case into the next.
 */
#include "core/shared_values.h"

namespace fontanal {

void resetSharedValues() {
  using C = shared::ControladorJuego;
  C::nivelActual = 0;
  C::piezasMovibles = true;
  C::chequearFuentes = false;
  C::numFuentes = 0;
  C::requiredFuentes = 0;
  C::misionComplete = false;
  C::primeraVez = false;
  C::nivelLeido = true;
  shared::UIManagerSelScript0::parte = 0;
  shared::UIManagerSelScript0::var_design = 0;
  shared::UIManagerSelScript::var_design = 0;
  shared::UIManagerSelScript::var_solucion = 0;
  shared::UIManagerScript::sonidoFuen = 0;
  shared::UIManagerScript::musicLevel = 0;
  shared::UIManagerScript::giroDerecha = false;
  shared::UIManagerScript::giroIzda = false;
  shared::SaveLoadManager::numSoluciones = 0;
  shared::SaveLoadManager::designerCopies = false;
  shared::UIManagerScriptDesign::probando = false;
  shared::SwipeHandler2::girado = false;
  shared::MoveBloque::MoviendoBloque = false;
  shared::MoveBloque::pulsacionRechazada = false;
  shared::MoveHistory::moves = 0;
  // Not zero: -1 marks the par as unknown, while 0 would read as a real par.
  shared::MoveHistory::par = -1;
  shared::MoveHistory::stars = 0;
  shared::MoveHistory::hintsUsed = 0;
}

}  // namespace fontanal
