#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace fontanal::engine {

// Integers, floats and strings by key, persisted in one JSON file that is
// replaced atomically on every write. A file that cannot be read is moved
// aside (never silently overwritten) and the store starts empty.
class Preferences {
 public:
  Preferences() = default;  // in memory only
  explicit Preferences(std::filesystem::path file);

  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = {}) const;
  bool hasKey(const std::string& key) const;

  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);
  void deleteKey(const std::string& key);
  void deleteAll();

  const std::filesystem::path& file() const { return file_; }
  // Where a corrupted file was moved, when that happened at load.
  const std::filesystem::path& setAside() const { return setAside_; }
  // The last write failure, empty when writes succeed.
  const std::string& lastError() const { return lastError_; }

 private:
  void load();
  void save();

  std::filesystem::path file_;
  std::filesystem::path setAside_;
  std::string lastError_;
  // Values keep their kind: {"i": 3} / {"f": 0.5} / {"s": "x"}.
  nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace fontanal::engine
