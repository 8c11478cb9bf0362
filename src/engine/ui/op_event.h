#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/operations.h"

namespace fontanal::engine::ui {

// One handler bound by name, as a scene binds a button to `Level` with 7.
struct OpBinding {
  Ref<Behaviour> target;
  std::string operation;
  OpArg arg;  // none: the handler receives the event's own value (a slider's value)
};

// The handlers of a widget event (a click, a value change), called in the
// order they were bound.
class OpEvent {
 public:
  void add(Behaviour* target, std::string operation, OpArg arg = {});
  void clear() { bindings_.clear(); }
  const std::vector<OpBinding>& bindings() const { return bindings_; }
  bool empty() const { return bindings_.empty(); }

  // Calls every binding whose target still exists, active or not (as a
  // delayed call does). A binding without its own argument gets `value`.
  void invoke(const OpArg& value = {}) const;

 private:
  std::vector<OpBinding> bindings_;
};

}  // namespace fontanal::engine::ui
