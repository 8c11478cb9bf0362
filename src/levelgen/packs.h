#pragma once
// The rules each pack's levels are grown from. A level's difficulty knob t
// (0 at the pack's gentlest, 1 at its hardest) interpolates the ranges.
#include <cstdint>
#include <string>
#include <vector>

namespace fontanal::levelgen {

// Water targets a pack may end a route in.
enum TargetKinds : unsigned {
  kPoolG1 = 1u << 0,   // pool open on every side
  kPoolG2 = 1u << 1,   // low pool, open on every side
  kPoolB1 = 1u << 2,   // pool open on sides 1 and 3 only
  kTargetT = 1u << 3,  // coloured target basins, open on every side
  kTargetL = 1u << 4,  // side-limited targets (open on the entry side only)
  kPoolGL = 1u << 5,   // side-limited pools
};

struct Range {
  double lo = 0, hi = 0;  // value at t = 0 and at t = 1
  double at(double t) const { return lo + (hi - lo) * t; }
};

struct PackRules {
  int part = 1;
  std::string title;
  int size = 5;
  Range parMin;                  // the solver's par must be at least this...
  Range parMax;                  // ...and at most this
  int parFloor = 1;              // no level of the pack is solvable below this
  Range colours;                 // colours (one fountain each)
  Range routeLength;             // channel pieces per route
  Range branch;                  // chance a route forks to a second target
  Range fall;                    // chance a route step falls a level or more
  Range raise;                   // chance a fountain stands raised (the route rides on blocks)
  int maxRaise = 0;              // highest raise, in levels
  bool movableSupports = false;  // blocks under a raised route may be lifted (stacking)
  Range decoys;                  // pieces no solution needs, on purpose
  Range specials;                // chance a straight is a tap, a waterfall straight or a switch block
  unsigned targets = kPoolG1;
  Range poolChain;            // chance a route passes through a target on its way
  std::string signature;      // the pack's own idea (a catalogue idea name)...
  double signatureShare = 0;  // ...which this share of its levels must show
  std::uint64_t maxSolutionsAtPar = 40;
  int maxMovable = 8;  // movable pieces on the board, decoys included
};

// The eleven packs, part 1 first.
const std::vector<PackRules>& packRules();
const PackRules& packOf(int part);

}  // namespace fontanal::levelgen
