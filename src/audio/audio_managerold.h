#pragma once
#include <array>
#include <string>
#include <vector>

#include "audio/sound2.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace fontanal {

// The older menu audio manager that some scenes still carry: every clip at
// its own volume, music only while the sound switch is on, and it ends when
// level selection loads.
class AudioManagerold : public engine::Behaviour {
 public:
  static AudioManagerold* instance();

  std::vector<Sound2> sounds;
  std::array<engine::Ref<engine::GameObject>, 6> gameObjects;  // players of the first six sounds
  float volumenMusic = 0.0f;
  float volumenSound = 0.0f;

  void awake() override;
  void start() override;
  void onSceneLoaded(const std::string& sceneName) override;
  void onDestroy() override;

  void PlaySound(const std::string& name);
  void StopSound(const std::string& name);

  static void resetStatics() { instance_.reset(); }

 private:
  static inline engine::Ref<AudioManagerold> instance_;
  std::vector<engine::Ref<engine::GameObject>> players_;
};

}  // namespace fontanal
