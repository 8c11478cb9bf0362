/*
 * Keeps a key-value store as one in-memory JSON object and mirrors it to a file. Construction
 * loads the file. Getters then read only memory, and a setter edits memory and goes through
 * changed(), which writes the whole object at once or leaves it to the outermost Batch. A load
 * that cannot read the file, or cannot move a damaged one aside, turns saving off, and the store
 * carries on in memory.
 */
#include "engine/preferences.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#include "engine/files.h"

namespace fontanal::engine {

namespace fs = std::filesystem;

namespace {
// Clock ticks since the epoch, used as a suffix so that files kept at different times get
// different names.
std::string stamp() { return std::to_string(std::chrono::system_clock::now().time_since_epoch().count()); }
}  // namespace

Preferences::Preferences(fs::path file) : file_(std::move(file)) { load(); }

void Preferences::load() {
  std::string why;
  auto text = files::readText(file_, files::kDefaultReadLimit, &why);
  if (!text) {
    const files::ReadFailure f = files::lastReadFailure();
    // With no file yet, data_ stays the empty object and saving stays on, so the first change
    // writes the file.
    if (f == files::ReadFailure::Missing) return;
    if (f == files::ReadFailure::CannotRead) {
      // Not corruption: the saves may be fine, this run just cannot see them.
      // Leave the file alone and write nothing over it.
      stopSaving(file_.filename().string() + " could not be read (" + why +
                 "); it is left as it is and this game is not saved");
      return;
    }
  }
  // Any other read failure arrives here with no text and is handled like a file that does not
  // parse.
  if (text) {
    try {
      auto j = nlohmann::json::parse(*text);
      // Valid JSON of another type, such as [1], is set aside too: the lookups and setters need
      // data_ to be an object.
      if (j.is_object()) {
        data_ = std::move(j);
        return;
      }
    } catch (const nlohmann::json::exception&) {
    }
  }
  // Keep the unreadable file for whoever wants to look at it.
  setAside_ = file_.string() + ".unreadable-" + stamp();
  // The error_code overload reports a failed rename without throwing out of the constructor.
  std::error_code ec;
  fs::rename(file_, setAside_, ec);
  if (ec) {
    // Nothing was moved, so setAside() must not name a file. Saving stops because the next write
    // would replace the damaged original.
    setAside_.clear();
    stopSaving(file_.filename().string() + " is damaged and could not be moved aside (" + ec.message() +
               "); this game is not saved");
  } else {
    notice_ = file_.filename().string() + " could not be read; it was kept as " + setAside_.filename().string() +
              " and a new game starts";
    std::cerr << "preferences: " << file_.string() << " could not be read; kept as " << setAside_.string() << "\n";
  }
  data_ = nlohmann::json::object();
}

void Preferences::stopSaving(const std::string& why) {
  // The first reason stands; later calls neither replace the notice nor print again.
  if (readOnly_) return;
  readOnly_ = true;
  notice_ = why;
  std::cerr << "preferences: " << why << "\n";
}

void Preferences::changed() {
  dirty_ = true;
  if (batchDepth_ == 0) save();
}

void Preferences::save() {
  // Cleared even when nothing is written. A failed write is not retried by itself, but the next
  // change dumps the whole object and so carries the lost one along.
  dirty_ = false;
  if (!saving()) return;
  std::string err;
  if (!files::writeAtomic(file_, data_.dump(1), &err)) {
    // A full disk fails every write the same way: say it once.
    if (err != lastError_) std::cerr << "preferences: " << err << "\n";
    lastError_ = err;
  } else {
    lastError_.clear();
  }
}

fs::path Preferences::keepCopy(const std::string& tag) {
  // Copies what is on disk, so changes still held back by an open Batch are not in it.
  if (file_.empty() || !files::exists(file_)) return {};
  const fs::path to = file_.string() + "." + tag + "-" + stamp();
  std::error_code ec;
  fs::copy_file(file_, to, ec);
  return ec ? fs::path() : to;
}

int Preferences::getInt(const std::string& key, int def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_object() || !it->contains("i")) return def;
  const auto& v = (*it)["i"];
  // Unsigned goes first because is_number_integer() is also true for unsigned values, and one
  // above the int64 range would turn negative there. A stored 3000000000 reads as 2147483647.
  if (v.is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT_MAX));
  if (v.is_number_integer()) return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), INT_MIN, INT_MAX));
  return def;
}

int Preferences::getIntIn(const std::string& key, int def, int lo, int hi) const {
  return std::clamp(getInt(key, def), lo, hi);
}

float Preferences::getFloat(const std::string& key, float def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_object() || !it->contains("f")) return def;
  const auto& v = (*it)["f"];
  if (!v.is_number()) return def;
  const double d = v.get<double>();
  if (std::isnan(d)) return def;
  // Beyond float's range reads as infinity rather than an undefined cast.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

float Preferences::getFloatIn(const std::string& key, float def, float lo, float hi) const {
  const float v = getFloat(key, def);
  // An overflowing number such as 1e300 comes back from getFloat as infinity, so it yields def
  // here, not hi. def itself is clamped as well.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : std::clamp(def, lo, hi);
}

std::string Preferences::getString(const std::string& key, const std::string& def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_object() || !it->contains("s")) return def;
  const auto& v = (*it)["s"];
  return v.is_string() ? v.get<std::string>() : def;
}

bool Preferences::hasKey(const std::string& key) const { return data_.contains(key); }

void Preferences::setInt(const std::string& key, int v) {
  // Replaces the whole entry, so a key holds one kind at a time: after setInt, getString on the
  // same key returns its default.
  data_[key] = {{"i", v}};
  changed();
}
void Preferences::setFloat(const std::string& key, float v) {
  data_[key] = {{"f", v}};
  changed();
}
void Preferences::setString(const std::string& key, const std::string& v) {
  data_[key] = {{"s", v}};
  changed();
}
void Preferences::deleteKey(const std::string& key) {
  data_.erase(key);
  changed();
}
void Preferences::deleteAll() {
  data_ = nlohmann::json::object();
  changed();
}

}  // namespace fontanal::engine
