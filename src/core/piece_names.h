#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fontanal {

// The configuration flags a piece's code sets (see the piece configuration
// behaviours): fixed, texture variants, and esTextura4 = plants.
struct PieceFlags {
  bool esPiezaFija = false;
  bool esTextura2 = false;
  bool esTextura3 = false;
  bool esTextura4 = false;
  bool esTextura5 = false;
  bool esTextura6 = false;
  bool esTextura7 = false;

  friend bool operator==(const PieceFlags&, const PieceFlags&) = default;
};

// Name families, numbered as in the level file format and named after the
// configuration behaviour their templates carry. NoConfiguration (7) is the
// stone piece that carries none.
enum class NameFamily {
  ControlPiezaFuente = 1,
  ControlPiezaPfuente = 2,
  ControlFijo = 3,
  ControlPiezaCubetaB = 4,
  ControlPiezaC = 5,
  cambiaMascara = 6,
  NoConfiguration = 7,
  ControlPieza = 8,
};

// The family of a saved piece name: the first family, in number order, one
// of whose substrings the name contains; ControlPieza for any other name.
NameFamily nameFamilyOf(std::string_view name);

// Index of the first template, in list order, whose name the saved name
// contains; nullopt when none does (the entry builds nothing).
std::optional<std::size_t> matchTemplate(std::string_view name, std::span<const std::string> templateNames);

// The first pair (i, j), i < j, where template i's name is contained in the
// later template j's name, so that j could never be matched; nullopt when
// the list keeps the order rule.
std::optional<std::pair<std::size_t, std::size_t>> templateOrderViolation(std::span<const std::string> templateNames);

// A water target counts once toward the required number of filled targets.
bool isWaterTarget(std::string_view name);

// The open sides of the side-limited targets and pools ("CuFuenteL" and
// "CubFuenteGL" + sides + colour): every proper non-empty subset of the four
// sides, digits ascending ("1", "2", "12", ... "234").
std::vector<std::string> limitedSideSets();

// Colour 1..4 of a coloured piece ("Cu" in the name) from its "Col1".."Col4"
// suffix, the highest present winning; 0 for no colour.
int colourOf(std::string_view name);

// The flags after loading `code` on top of a template's `flags`. Codes are
// whole strings; one the family does not take changes nothing.
PieceFlags applyCode(NameFamily family, std::string_view code, PieceFlags flags);

// `code` with the textures of `flags` written over it, the last set texture
// winning, each with its planted variant when the plants are on ("2"/"4",
// "3"/"5", "6"/"7", "8"/"9", "C"/"D"): the codes of a fixed, textured piece.
std::string texturedCode(std::string code, const PieceFlags& flags);

// The code the board saver writes for a piece of `family` with `flags`.
// A movable piece is never given a code that would fix it on reload, so a
// board written and read back (the snapshot taken while a solution is shown)
// stays playable: a movable ControlPieza keeps its texture through "A" / "B",
// and families 1, 2, 3 and 6 write "N", since every code they take that sets
// a texture also fixes, so a movable piece's look is its template's. A
// coloured piece (family 5) keeps "4" for its plants: it is never movable.
std::string boardCodeFor(NameFamily family, const PieceFlags& flags);

}  // namespace fontanal
