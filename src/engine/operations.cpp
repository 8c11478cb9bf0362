/*
 * Converts an operation's argument to the type the bound member function takes; an argument
 * holding nothing becomes 0 or an empty string.
 */
#include "engine/operations.h"

#include <cstdlib>

namespace fontanal::engine {

// Floats lose their fraction (2.9 gives 2); text without a leading number gives 0.
int OperationTable::asInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* s = std::get_if<std::string>(&a)) return std::atoi(s->c_str());
  return 0;
}

float OperationTable::asFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  if (auto* s = std::get_if<std::string>(&a)) return std::strtof(s->c_str(), nullptr);
  return 0.0f;
}

std::string OperationTable::asString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  // Six decimals: 0.5 becomes "0.500000".
  if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
  return {};
}

}  // namespace fontanal::engine
