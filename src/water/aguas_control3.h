#pragma once
#include "water/aguas_control.h"

namespace fontanal {

// Water body of a coloured piece: the found water object also goes to inlet 1.
class AguasControl3 : public AguasControl {
 protected:
  Rules rules() const override { return {true, false, false}; }
};

}  // namespace fontanal
