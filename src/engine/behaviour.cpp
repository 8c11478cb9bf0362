/*
 * Forwards named operations and delayed calls, and turns live changes into behaviour hooks.
 * liveChanged queues start with the engine, whose runStarts later calls it; invoke leads back to
 * callOperation when the delay has passed.
 */
#include "engine/behaviour.h"

#include <iostream>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace fontanal::engine {

bool Behaviour::callOperation(std::string_view name, const OpArg& arg) {
  const OperationTable* t = operations();
  const OperationTable::Fn* fn = t ? t->find(name) : nullptr;
  if (!fn) {
    std::cerr << "engine: no operation '" << name << "' on " << (gameObject() ? gameObject()->name() : "?") << "\n";
    return false;
  }
  (*fn)(*this, arg);
  return true;
}

void Behaviour::invoke(std::string_view op, float delay) { engine().schedule(this, op, delay); }
void Behaviour::cancelInvoke(std::string_view op) { engine().cancel(this, op); }
bool Behaviour::isInvoking(std::string_view op) const { return engine().scheduled(this, op); }

void Behaviour::activateFirstTime() {
  if (awoken_) return;
  awoken_ = true;
  awake();
}

void Behaviour::liveChanged(bool live) {
  if (live) {
    onEnable();
    // A behaviour switched off before its start ran is queued again here, so start still comes
    // once.
    if (!started_) engine().queueStart(this);
  } else {
    onDisable();
  }
}

}  // namespace fontanal::engine
