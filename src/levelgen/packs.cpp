/*
 * Holds the generation rules of the eleven level packs as one table, built on first use and shared
 * read-only afterwards. makePacks fills it in part order, packRules keeps the single copy, and
 * packOf looks a pack up by its number, counted from 1. The position in the table stands for the
 * part number, so a new pack has to go at the end with the next number.
 */
#include "levelgen/packs.h"

#include <stdexcept>

namespace fontanal::levelgen {

namespace {

// Fields a block does not set keep the defaults of PackRules. In each pack neither value of parMin
// exceeds its counterpart in parMax; keep that when tuning.
std::vector<PackRules> makePacks() {
  std::vector<PackRules> v;
  // The returned reference points into v, and the next push_back may move the elements. Each pack
  // therefore sets its fields in its own block, before add is called again.
  auto add = [&](int part, const char* title, int size) -> PackRules& {
    PackRules r;
    r.part = part;
    r.title = title;
    r.size = size;
    v.push_back(r);
    return v.back();
  };
  {  // one colour, flat channels: carry the water across the gap
    auto& p = add(1, "EASY", 5);
    // Signature, parFloor, fall and raise are left at their defaults here, as they are in part 9.
    p.parMin = {1, 2};
    p.parMax = {1, 3};
    p.colours = {1, 1};
    p.routeLength = {1, 4};
    p.branch = {0, 0.35};
    p.targets = kPoolG1 | kPoolB1 | kTargetT;
    p.maxSolutionsAtPar = 12;
    p.maxMovable = 4;
  }
  {  // two colours, and the first falls
    auto& p = add(2, "HARD", 5);
    // A signature is set together with its share; packs without one leave both alone.
    p.signature = "falls";
    p.signatureShare = 0.8;
    p.parMin = {1, 3};
    p.parMax = {2, 5};
    // Wherever parFloor is set it equals the first value of parMin, so change the two together.
    p.parFloor = 1;
    p.colours = {1, 2.1};
    p.routeLength = {2, 4};
    p.branch = {0, 0.25};
    p.fall = {0.5, 0.6};
    p.raise = {0.6, 0.7};
    p.maxRaise = 1;
    p.targets = kPoolG1 | kPoolB1 | kTargetT;
    p.maxSolutionsAtPar = 20;
    p.maxMovable = 6;
  }
  {  // blocks and stacks change the water's height
    auto& p = add(3, "MASTER", 5);
    p.signature = "stacks";
    p.signatureShare = 0.9;
    p.parMin = {2, 4};
    p.parMax = {3, 6};
    p.parFloor = 2;
    p.colours = {1, 2.2};
    p.routeLength = {2, 4};
    p.branch = {0, 0.2};
    p.fall = {0.35, 0.5};
    // Both ends are 1 here, unlike the other packs that set raise, where the second value is
    // higher.
    p.raise = {1, 1};
    p.maxRaise = 2;
    p.movableSupports = true;
    p.targets = kPoolG1 | kPoolG2 | kTargetT;
    p.maxSolutionsAtPar = 30;
    p.maxMovable = 7;
  }
  {  // several colours, stacks, and pieces that only look useful
    auto& p = add(4, "GENIUS", 5);
    p.signature = "decoys";
    p.signatureShare = 0.7;
    p.parMin = {3, 4};
    p.parMax = {4, 6};
    p.parFloor = 3;
    p.colours = {2, 3.3};
    p.routeLength = {2, 3};
    p.branch = {0.1, 0.3};
    p.fall = {0.3, 0.4};
    p.raise = {0.5, 0.8};
    p.maxRaise = 2;
    p.movableSupports = true;
    p.decoys = {1, 2.4};
    p.targets = kPoolG1 | kPoolB1 | kTargetT;
    p.maxSolutionsAtPar = 60;
    p.maxMovable = 7;
  }
  {  // taps, straights with a waterfall, switch blocks
    auto& p = add(5, "NUEVOS", 5);
    p.signature = "taps-or-switch";
    p.signatureShare = 0.8;
    p.parMin = {2, 3};
    p.parMax = {2, 6};
    p.parFloor = 2;
    p.colours = {1, 2.2};
    p.routeLength = {2, 4};
    p.branch = {0, 0.2};
    p.fall = {0.2, 0.4};
    p.raise = {0.3, 0.6};
    p.maxRaise = 1;
    // The one pack that sets specials.
    p.specials = {0.7, 0.8};
    p.targets = kPoolG1 | kTargetT;
    p.maxSolutionsAtPar = 30;
    p.maxMovable = 7;
  }
  {  // the larger board: everything so far, mixed
    auto& p = add(6, "MIX", 6);
    p.parMin = {2, 3};
    p.parMax = {3, 5};
    p.parFloor = 2;
    p.colours = {1, 3.3};
    p.routeLength = {2, 5};
    p.branch = {0.1, 0.3};
    p.fall = {0.2, 0.4};
    p.raise = {0.3, 0.6};
    p.maxRaise = 2;
    p.movableSupports = true;
    p.decoys = {0, 1.4};
    p.targets = kPoolG1 | kPoolG2 | kPoolB1 | kTargetT;
    p.maxSolutionsAtPar = 40;
    p.maxMovable = 6;
  }
  {  // mixed again, with water passing through pools on its way
    auto& p = add(7, "MIXnew", 6);
    // The packs with this signature also set poolChain; part 8 sets poolChain too, but under
    // another signature.
    p.signature = "through-pool";
    p.signatureShare = 0.4;
    p.parMin = {3, 3};
    p.parMax = {4, 5};
    p.parFloor = 3;
    p.colours = {2, 3.3};
    p.routeLength = {2, 5};
    p.branch = {0.1, 0.3};
    p.fall = {0.25, 0.4};
    p.raise = {0.4, 0.7};
    p.maxRaise = 2;
    p.movableSupports = true;
    p.decoys = {0, 1.4};
    p.poolChain = {0.2, 0.4};
    p.targets = kPoolG1 | kPoolG2 | kPoolB1 | kTargetT;
    p.maxSolutionsAtPar = 60;
    p.maxMovable = 6;
  }
  {  // the big board, the hardest
    auto& p = add(8, "MANIAC", 7);
    p.signature = "colours";
    // The highest share in the table; the other signatures stay at 0.9 or below.
    p.signatureShare = 1.0;
    p.parMin = {3, 3};
    p.parMax = {4, 5};
    p.parFloor = 3;
    p.colours = {2, 4.3};
    p.routeLength = {2, 5};
    p.branch = {0.2, 0.35};
    p.fall = {0.3, 0.4};
    p.raise = {0.5, 0.8};
    p.maxRaise = 2;
    p.movableSupports = true;
    p.decoys = {0, 2.4};
    p.poolChain = {0.1, 0.3};
    p.targets = kPoolG1 | kPoolG2 | kPoolB1 | kTargetT;
    p.maxSolutionsAtPar = 80;
    p.maxMovable = 6;
  }
  {  // a gentle start in the basic scene
    auto& p = add(9, "BASIC", 5);
    p.parMin = {1, 1};
    p.parMax = {1, 3};
    p.colours = {1, 1.6};
    p.routeLength = {1, 3};
    p.branch = {0, 0.3};
    // Targets are flags joined with |, and kTargetL is used in this pack alone.
    p.targets = kPoolG1 | kTargetT | kTargetL;
    p.maxSolutionsAtPar = 12;
    p.maxMovable = 4;
  }
  {  // pools of every kind and colour
    auto& p = add(10, "POOLS", 5);
    p.signature = "through-pool";
    p.signatureShare = 0.5;
    p.parMin = {1, 3};
    p.parMax = {2, 5};
    p.colours = {1, 3.2};
    p.routeLength = {1, 3};
    p.branch = {0.1, 0.3};
    p.fall = {0, 0.3};
    p.raise = {0, 0.5};
    p.maxRaise = 1;
    p.poolChain = {0.3, 0.6};
    // kPoolGL appears only here and in part 11, the two packs named for pools.
    p.targets = kPoolG1 | kPoolG2 | kPoolB1 | kTargetT | kPoolGL;
    p.maxSolutionsAtPar = 30;
    p.maxMovable = 6;
  }
  {  // pools on the larger board
    auto& p = add(11, "POOLS 6x6", 6);
    p.signature = "through-pool";
    p.signatureShare = 0.5;
    p.parMin = {2, 3};
    p.parMax = {3, 5};
    p.parFloor = 2;
    p.colours = {2, 3.3};
    p.routeLength = {2, 4};
    p.branch = {0.2, 0.35};
    p.fall = {0.2, 0.4};
    p.raise = {0.3, 0.6};
    p.maxRaise = 2;
    p.movableSupports = true;
    p.poolChain = {0.4, 0.6};
    p.targets = kPoolG1 | kPoolG2 | kPoolB1 | kTargetT | kPoolGL;
    p.maxSolutionsAtPar = 60;
    p.maxMovable = 6;
  }
  return v;
}

}  // namespace

const std::vector<PackRules>& packRules() {
  // A function-local static is initialised once even when several threads arrive together. The
  // vector is const from then on, so references to its packs stay valid for the whole process.
  static const auto* packs = new std::vector<PackRules>(makePacks());  // never destroyed, as the model's tables
  return *packs;
}

// Part 1 is element 0 and part 11 is element 10. The part field itself is not consulted, so the
// table's order must agree with it.
const PackRules& packOf(int part) {
  const auto& p = packRules();
  // Checked before the subtraction, since part 0 would become a huge index once cast to size_t.
  // Parts 0 and 12 both throw.
  if (part < 1 || part > static_cast<int>(p.size())) throw std::out_of_range("no pack " + std::to_string(part));
  return p[static_cast<std::size_t>(part - 1)];
}

}  // namespace fontanal::levelgen
