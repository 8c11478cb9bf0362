#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace fontanal {

// A question answered on a thread of its own (the solver, for par and
// hints), which the scene may walk away from: leaving a level never waits
// for an answer nobody will read. The worker works on its own copies and
// touches nothing but its shared slot.
template <class T>
class BackgroundAnswer {
 public:
  // Workers still running in the process, abandoned ones included.
  static int active() { return active_.load(); }

  template <class F>
  void start(F&& work) {
    auto slot = std::make_shared<Slot>();
    slot_ = slot;
    ++active_;
    std::thread([slot, w = std::forward<F>(work)]() mutable {
      slot->value = w();
      slot->done.store(true, std::memory_order_release);
      --active_;
    }).detach();
  }
  bool pending() const { return slot_ != nullptr; }
  // The answer once it has come (the slot is then free again).
  std::optional<T> poll() {
    if (!slot_ || !slot_->done.load(std::memory_order_acquire)) return std::nullopt;
    T v = std::move(slot_->value);
    slot_.reset();
    return v;
  }
  // Waits up to `limit` for the answer.
  std::optional<T> waitFor(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (slot_ && !slot_->done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    return poll();
  }

 private:
  struct Slot {
    std::atomic<bool> done{false};
    T value{};
  };
  std::shared_ptr<Slot> slot_;
  static inline std::atomic<int> active_{0};
};

}  // namespace fontanal
