#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace fontanal::engine {

// Integers, floats and strings by key, persisted in one JSON file that is
// replaced atomically on every write. A file that cannot be parsed is moved
// aside (never silently overwritten) and the store starts empty; a file that
// cannot be read at all (no permission, a read error) is not corrupt: it is
// left where it is and the store plays without saving.
class Preferences {
 public:
  Preferences() = default;  // in memory only
  explicit Preferences(std::filesystem::path file);

  // Stored numbers outside int's range read as its nearest end.
  int getInt(const std::string& key, int def = 0) const;
  // Read into [lo, hi]: a stored value outside comes back as the nearest end.
  int getIntIn(const std::string& key, int def, int lo, int hi) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  // Read into [lo, hi]; a value that is not finite reads as def.
  float getFloatIn(const std::string& key, float def, float lo, float hi) const;
  std::string getString(const std::string& key, const std::string& def = {}) const;
  bool hasKey(const std::string& key) const;

  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);
  void deleteKey(const std::string& key);
  void deleteAll();

  // Changes made while a Batch lives reach the file together, in one
  // replacement, when the outermost Batch ends: what one action changes is
  // committed all or nothing.
  class Batch {
   public:
    explicit Batch(Preferences& p) : p_(p) { ++p_.batchDepth_; }
    ~Batch() {
      if (--p_.batchDepth_ == 0 && p_.dirty_) p_.save();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Preferences& p_;
  };

  // Stops writing the file for the rest of the run (values still change in
  // memory); why is said once on standard error and kept for the player.
  void stopSaving(const std::string& why);
  bool saving() const { return !file_.empty() && !readOnly_; }

  // Copies the file as it is now to "<file>.<tag>-<stamp>" and returns where;
  // empty when there was no file or the copy failed.
  std::filesystem::path keepCopy(const std::string& tag);

  const std::filesystem::path& file() const { return file_; }
  // Where a corrupted file was moved, when that happened at load.
  const std::filesystem::path& setAside() const { return setAside_; }
  // The last write failure, empty when writes succeed.
  const std::string& lastError() const { return lastError_; }
  // What the player should be told about the saves (set aside, not saving);
  // taking it clears it, so it is said once.
  const std::string& notice() const { return notice_; }
  std::string takeNotice() { return std::exchange(notice_, std::string()); }

 private:
  void load();
  void save();
  void changed();

  std::filesystem::path file_;
  std::filesystem::path setAside_;
  std::string lastError_;
  std::string notice_;
  bool readOnly_ = false;
  int batchDepth_ = 0;
  bool dirty_ = false;
  // Values keep their kind: {"i": 3} / {"f": 0.5} / {"s": "x"}.
  nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace fontanal::engine
