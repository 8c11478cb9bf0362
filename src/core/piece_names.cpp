/*
 * Translates between the names and codes in a level record and the flags of a piece. A name picks
 * its template and its family by substring, and the family decides how a code is understood. On
 * load, effectFor turns the code into a small change that applyCode lays over the template's
 * flags; on save, boardCodeFor goes from flags back to a code. The two directions must be changed
 * together, or a saved board reloads with a different look. No function keeps state between calls.
 */
#include "core/piece_names.h"

#include <array>
#include <initializer_list>

namespace fontanal {

namespace {

bool containsAny(std::string_view name, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts)
    if (name.find(p) != std::string_view::npos) return true;
  return false;
}

bool contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// What a load code sets, as a delta on the template's flags.
struct CodeEffect {
  // False leaves the template's own fixed flag alone; no code can release a piece.
  bool fixed = false;
  int texture = 0;  // 2, 3, 5, 6 or 7; 0 none
  // Keep leaves the template's plants as they are, while Off removes them.
  enum Plants { Keep, On, Off } plants = Keep;
};

// Returns nullopt for a code the family does not take, which applyCode treats as no change.
std::optional<CodeEffect> effectFor(NameFamily family, std::string_view code) {
  using P = CodeEffect::Plants;
  switch (family) {
    case NameFamily::ControlPiezaFuente:
    case NameFamily::ControlFijo:
    case NameFamily::cambiaMascara:
    case NameFamily::ControlPieza: {
      struct Row {
        std::string_view code;
        CodeEffect effect;
      };
      // Each row reads fixed, texture, plants: "7" fixes the piece, sets texture 5 and turns the
      // plants on. Textures 2 and 3 without plants use Keep, so "2" on a planted template stays
      // planted and is saved as "4".
      static constexpr std::array rows{
          Row{"Y", {true, 0, P::Keep}}, Row{"2", {true, 2, P::Keep}}, Row{"3", {true, 3, P::Keep}},
          Row{"4", {true, 2, P::On}},   Row{"5", {true, 3, P::On}},   Row{"6", {true, 5, P::Off}},
          Row{"7", {true, 5, P::On}},   Row{"8", {true, 6, P::Off}},  Row{"9", {true, 6, P::On}},
          Row{"C", {true, 7, P::Off}},  Row{"D", {true, 7, P::On}},
      };
      for (const Row& r : rows)
        if (r.code == code) return r.effect;
      // Only channels and the other ControlPieza pieces take a texture
      // and stay movable.
      if (family == NameFamily::ControlPieza) {
        if (code == "A") return CodeEffect{false, 2, P::Keep};
        if (code == "B") return CodeEffect{false, 3, P::Keep};
      }
      return std::nullopt;
    }
    case NameFamily::ControlPiezaPfuente: {
      if (code == "Y") return CodeEffect{true, 0, P::Keep};
      if (code == "2") return CodeEffect{true, 2, P::Keep};
      // Both codes load as texture 3 and leave the plants alone, so a piece loaded from "4" is
      // saved as "3" unless a later texture is set.
      if (code == "3" || code == "4") return CodeEffect{true, 3, P::Keep};
      if (code == "6") return CodeEffect{true, 5, P::Keep};
      if (code == "8") return CodeEffect{true, 6, P::Keep};
      if (code == "C") return CodeEffect{true, 7, P::Keep};
      return std::nullopt;
    }
    case NameFamily::ControlPiezaC:
      if (code == "4") return CodeEffect{true, 0, P::On};
      return std::nullopt;
    case NameFamily::ControlPiezaCubetaB:
    case NameFamily::NoConfiguration:
      return std::nullopt;  // look and fixed state come from the template alone
  }
  return std::nullopt;
}

}  // namespace

// The tests run in family number order and the first hit decides, so a new substring must be
// checked against those above it. "CubFuenteGL12Col3" stops at "CubFuenteG", family 4.
NameFamily nameFamilyOf(std::string_view name) {
  if (containsAny(name, {"Hierba1", "Hierba2", "Hierba3", "Hierba4", "Bloque1", "Bloque2", "Bloque3", "Bloque4",
                         "Tierra1", "Tierra2", "Tierra3", "Tierra4", "LadrilloFuente"}))
    return NameFamily::ControlPiezaFuente;
  if (contains(name, "PiedraFuente5")) return NameFamily::ControlPiezaPfuente;
  if (containsAny(name, {"BloquePilars", "BloqueTierraFijo", "BloqueHFijo", "BloqueFijo"}))
    return NameFamily::ControlFijo;
  if (containsAny(name, {"CubaFuente", "CubFuenteB", "CubFuenteG"})) return NameFamily::ControlPiezaCubetaB;
  if (containsAny(name, {"CuFuente", "CubFuenteF", "CuFuenteG", "CuFuenteH"})) return NameFamily::ControlPiezaC;
  if (contains(name, "LadrilloLat")) return NameFamily::cambiaMascara;
  if (contains(name, "PiedraFuente7")) return NameFamily::NoConfiguration;
  return NameFamily::ControlPieza;
}

std::optional<std::size_t> matchTemplate(std::string_view name, std::span<const std::string> templateNames) {
  for (std::size_t i = 0; i < templateNames.size(); ++i)
    if (contains(name, templateNames[i])) return i;
  return std::nullopt;
}

// A pair such as "CuFuente" before "CuFuenteG" is reported, since matchTemplate would stop at the
// shorter name. Equal names count too.
std::optional<std::pair<std::size_t, std::size_t>> templateOrderViolation(std::span<const std::string> templateNames) {
  for (std::size_t j = 0; j < templateNames.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      if (contains(templateNames[j], templateNames[i])) return std::pair{i, j};
  return std::nullopt;
}

// Covers every substring that leads to families 4 and 5.
bool isWaterTarget(std::string_view name) {
  return contains(name, "Cu") && containsAny(name, {"CubaFuente", "CuFuente", "CubFuente"});
}

std::vector<std::string> limitedSideSets() {
  std::vector<std::string> out;
  // Bit k - 1 stands for side k, so mask 6 gives "23". Stopping short of 0 and 15 leaves out the
  // empty and the full set.
  for (int mask = 1; mask < 15; ++mask) {
    std::string d;
    for (int k = 1; k <= 4; ++k)
      if (mask & (1 << (k - 1))) d += static_cast<char>('0' + k);
    out.push_back(d);
  }
  return out;
}

int colourOf(std::string_view name) {
  if (!contains(name, "Cu")) return 0;
  // Counting down makes the highest colour win when several suffixes are present.
  for (int c = 4; c >= 1; --c)
    if (contains(name, "Col" + std::to_string(c))) return c;
  return 0;
}

// Textures add up and are never cleared: code "2" on a template with esTextura7 leaves both set,
// and the piece still saves as texture 7.
PieceFlags applyCode(NameFamily family, std::string_view code, PieceFlags flags) {
  const std::optional<CodeEffect> e = effectFor(family, code);
  if (!e) return flags;
  if (e->fixed) flags.esPiezaFija = true;
  switch (e->texture) {
    case 2:
      flags.esTextura2 = true;
      break;
    case 3:
      flags.esTextura3 = true;
      break;
    case 5:
      flags.esTextura5 = true;
      break;
    case 6:
      flags.esTextura6 = true;
      break;
    case 7:
      flags.esTextura7 = true;
      break;
    default:
      break;
  }
  if (e->plants == CodeEffect::On) flags.esTextura4 = true;
  if (e->plants == CodeEffect::Off) flags.esTextura4 = false;
  return flags;
}

// With esTextura2, esTextura5 and plants set, the code becomes "4" and then "7". Without a texture
// the given code comes back unchanged, even with plants on.
std::string texturedCode(std::string code, const PieceFlags& f) {
  // Each later texture that is set replaces the result: the same order in
  // which the textures replace the material.
  const bool plants = f.esTextura4;
  if (f.esTextura2) code = plants ? "4" : "2";
  if (f.esTextura3) code = plants ? "5" : "3";
  if (f.esTextura5) code = plants ? "7" : "6";
  if (f.esTextura6) code = plants ? "9" : "8";
  if (f.esTextura7) code = plants ? "D" : "C";
  return code;
}

std::string boardCodeFor(NameFamily family, const PieceFlags& f) {
  switch (family) {
    case NameFamily::ControlPiezaFuente:
    case NameFamily::ControlFijo:
    case NameFamily::cambiaMascara:
    case NameFamily::ControlPieza: {
      if (!f.esPiezaFija) {
        if (family != NameFamily::ControlPieza) return "N";
        // The last set texture wins, as in the movable piece's material.
        std::string code = "N";
        // Only textures 2 and 3 have movable codes; with any other texture alone the piece is
        // written as "N".
        if (f.esTextura2) code = "A";
        if (f.esTextura3) code = "B";
        return code;
      }
      return texturedCode("Y", f);
    }
    case NameFamily::ControlPiezaPfuente:
      if (!f.esPiezaFija) return "N";
      // Tested from the highest texture down, which gives the same winner as the overwriting in
      // texturedCode.
      if (f.esTextura7) return "C";
      if (f.esTextura6) return "8";
      if (f.esTextura5) return "6";
      if (f.esTextura3) return "3";
      if (f.esTextura2) return "2";
      return "Y";
    case NameFamily::ControlPiezaCubetaB:
      // effectFor ignores this "Y" on load; the fixed state comes back from the template.
      return f.esPiezaFija ? "Y" : "N";
    case NameFamily::ControlPiezaC:
      // Plants are tested first because "4" also fixes the piece on load, so no fixed state is
      // lost.
      return f.esTextura4 ? "4" : f.esPiezaFija ? "Y" : "N";
    case NameFamily::NoConfiguration:
      return "N";
  }
  return "N";
}

}  // namespace fontanal
