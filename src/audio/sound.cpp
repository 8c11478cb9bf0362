/*
 * Drives one clip's audio source, doing nothing while there is none; volume and pitch are written
 * at each play, the loop flag only on attachment.
 */
#include "audio/sound.h"

namespace fontanal {

void Sound::SetSource(engine::audio::AudioSource* player) {
  source = player;
  if (!player) return;
  player->setClip(clip);
  player->setLoop(loop);
}

void Sound::Play(float vol) {
  auto* s = source.get();
  if (!s) return;
  s->setVolume(vol);
  s->setPitch(pitch);
  s->play();
}

void Sound::Stop() {
  if (auto* s = source.get()) s->stop();
}

void Sound::Volume(float vol) {
  if (auto* s = source.get()) s->setVolume(vol);
}

}  // namespace fontanal
