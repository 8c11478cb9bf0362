#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ui/anim_clip.h"

namespace fontanal::engine::ui {

class UiRect;

// Plays UI clips on a rect, driven by boolean parameters: a box's
// "completeOff" false plays it in, true plays it out. Each time the animator
// becomes live its parameters return to their defaults and the entry clip
// plays from the start (without one the rect returns to rest).
class Animator : public Behaviour {
 public:
  // Animated rect; null: the rect on this object.
  Ref<UiRect> target;
  // Played whenever the animator becomes live; empty: rest.
  std::string entryClip;

  void addClip(AnimClip clip);
  const AnimClip* clip(std::string_view name) const;
  // Declares a parameter and the value it returns to when the animator becomes live.
  void addBool(std::string name, bool defaultValue = false);
  // When `parameter` changes to `value`, `clip` plays from its start.
  void addTransition(std::string parameter, bool value, std::string clip);

  // Sets a parameter (declaring it with default false if new). A change
  // starts the clip of a matching transition, if any.
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;

  // Starts a clip from its beginning and shows its first pose at once.
  bool play(std::string_view clipName);
  // Name of the clip playing, "" when none.
  const std::string& playing() const { return current_; }
  bool isPlaying() const { return !current_.empty(); }

  // The pose clips move from and to (anchored position at creation).
  const Vec2& restPosition() const { return rest_; }
  void setRestPosition(const Vec2& p) { rest_ = p; }

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  struct Transition {
    std::string parameter;
    bool value;
    std::string clip;
  };
  UiRect* rect() const;
  void apply(const AnimClip& c, float t);
  void finish();

  std::vector<AnimClip> clips_;
  std::map<std::string, bool, std::less<>> params_, defaults_;
  std::vector<Transition> transitions_;
  std::string current_;
  float time_ = 0;
  Vec2 rest_{0};
};

}  // namespace fontanal::engine::ui
