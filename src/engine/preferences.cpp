#include "engine/preferences.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "engine/files.h"

namespace fontanal::engine {

namespace fs = std::filesystem;

Preferences::Preferences(fs::path file) : file_(std::move(file)) { load(); }

void Preferences::load() {
  if (!files::exists(file_)) return;
  auto text = files::readText(file_);
  bool ok = false;
  if (text) {
    try {
      auto j = nlohmann::json::parse(*text);
      if (j.is_object()) {
        data_ = std::move(j);
        ok = true;
      }
    } catch (const nlohmann::json::exception&) {
    }
  }
  if (ok) return;
  // Keep the unreadable file for whoever wants to look at it.
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  setAside_ = file_.string() + ".unreadable-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(file_, setAside_, ec);
  if (ec) setAside_.clear();
  std::cerr << "preferences: " << file_ << " could not be read; kept as " << setAside_ << "\n";
  data_ = nlohmann::json::object();
}

void Preferences::save() {
  if (file_.empty()) return;
  std::string err;
  if (!files::writeAtomic(file_, data_.dump(1), &err)) {
    if (err != lastError_) std::cerr << "preferences: " << err << "\n";
    lastError_ = err;
  } else {
    lastError_.clear();
  }
}

int Preferences::getInt(const std::string& key, int def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_object() || !it->contains("i")) return def;
  const auto& v = (*it)["i"];
  return v.is_number_integer() ? v.get<int>() : def;
}

float Preferences::getFloat(const std::string& key, float def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_object() || !it->contains("f")) return def;
  const auto& v = (*it)["f"];
  return v.is_number() ? v.get<float>() : def;
}

std::string Preferences::getString(const std::string& key, const std::string& def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_object() || !it->contains("s")) return def;
  const auto& v = (*it)["s"];
  return v.is_string() ? v.get<std::string>() : def;
}

bool Preferences::hasKey(const std::string& key) const { return data_.contains(key); }

void Preferences::setInt(const std::string& key, int v) {
  data_[key] = {{"i", v}};
  save();
}
void Preferences::setFloat(const std::string& key, float v) {
  data_[key] = {{"f", v}};
  save();
}
void Preferences::setString(const std::string& key, const std::string& v) {
  data_[key] = {{"s", v}};
  save();
}
void Preferences::deleteKey(const std::string& key) {
  data_.erase(key);
  save();
}
void Preferences::deleteAll() {
  data_ = nlohmann::json::object();
  save();
}

}  // namespace fontanal::engine
