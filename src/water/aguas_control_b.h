#pragma once
#include "water/aguas_control.h"

namespace fontanal {

// Water body of a pool: takes over only water of the pool's colour, and runs
// a pending search itself on its next frame.
class AguasControlB : public AguasControl {
 public:
  std::string colorCubeta;  // the tag the pool accepts, written by the pool inlet

  void update() override;

 protected:
  Rules rules() const override { return {false, true, true}; }
  bool counts(const std::string& tag) const override { return tag == colorCubeta; }
};

}  // namespace fontanal
