#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fontanal::engine {

class Behaviour;

// Argument of an operation called by name: none, an int, a float or a string
// (a level button calls `Level` with its number, a slider passes its value).
using OpArg = std::variant<std::monostate, int, float, std::string>;

// The per-class table of operations reachable by name: delayed calls,
// button and slider handlers, animation events.
class OperationTable {
 public:
  using Fn = std::function<void(Behaviour&, const OpArg&)>;

  template <class T>
  static OperationTable of(std::initializer_list<std::pair<std::string_view, Fn>> entries,
                           const OperationTable* base = nullptr) {
    OperationTable t;
    t.base_ = base;
    for (auto& e : entries) t.entries_.emplace_back(std::string(e.first), e.second);
    return t;
  }

  // Wraps a member function of T taking nothing, an int, a float or a string.
  template <class T>
  static Fn bind(void (T::*m)()) {
    return [m](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*m)(); };
  }
  template <class T>
  static Fn bind(void (T::*m)(int)) {
    return [m](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*m)(asInt(a)); };
  }
  template <class T>
  static Fn bind(void (T::*m)(float)) {
    return [m](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*m)(asFloat(a)); };
  }
  template <class T>
  static Fn bind(void (T::*m)(const std::string&)) {
    return [m](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*m)(asString(a)); };
  }

  const Fn* find(std::string_view name) const {
    for (auto& e : entries_)
      if (e.first == name) return &e.second;
    return base_ ? base_->find(name) : nullptr;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.first);
    if (base_)
      for (auto& n : base_->names()) out.push_back(n);
    return out;
  }

  static int asInt(const OpArg& a);
  static float asFloat(const OpArg& a);
  static std::string asString(const OpArg& a);

 private:
  std::vector<std::pair<std::string, Fn>> entries_;
  const OperationTable* base_ = nullptr;
};

// Declares `operations()` in a behaviour class; define it with FONTANAL_OPERATIONS.
#define FONTANAL_DECLARE_OPERATIONS() \
 public:                              \
  const ::fontanal::engine::OperationTable* operations() const override

// FONTANAL_OPERATIONS(Cls, FONTANAL_OP(Cls, doThing), FONTANAL_OP(Cls, Level))
#define FONTANAL_OP(Cls, name) \
  { #name, ::fontanal::engine::OperationTable::bind < Cls>(&Cls::name) }
#define FONTANAL_OPERATIONS(Cls, ...)                                 \
  const ::fontanal::engine::OperationTable* Cls::operations() const { \
    static const ::fontanal::engine::OperationTable table =           \
        ::fontanal::engine::OperationTable::of<Cls>({__VA_ARGS__});   \
    return &table;                                                    \
  }

}  // namespace fontanal::engine
