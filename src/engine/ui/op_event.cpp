#include "engine/ui/op_event.h"

#include <variant>

namespace fontanal::engine::ui {

void OpEvent::add(Behaviour* target, std::string operation, OpArg arg) {
  bindings_.push_back({Ref<Behaviour>(target), std::move(operation), std::move(arg)});
}

void OpEvent::invoke(const OpArg& value) const {
  // A handler may rebind this very event (or destroy its widget): walk a copy.
  const std::vector<OpBinding> list = bindings_;
  for (const OpBinding& b : list) {
    Behaviour* t = b.target.get();
    if (!t || t->destroyRequested()) continue;
    t->callOperation(b.operation, std::holds_alternative<std::monostate>(b.arg) ? value : b.arg);
  }
}

}  // namespace fontanal::engine::ui
