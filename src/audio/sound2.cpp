/*
 * Hands clip and loop flag to the player on attachment, then applies its own volume and pitch at
 * each play.
 */
#include "audio/sound2.h"

namespace fontanal {

void Sound2::SetSource(engine::audio::AudioSource* player) {
  source2 = player;
  if (!player) return;
  player->setClip(clip2);
  player->setLoop(loop2);
}

void Sound2::Play() {
  auto* s = source2.get();
  if (!s) return;
  s->setVolume(volume2);
  s->setPitch(pitch2);
  s->play();
}

void Sound2::Stop() {
  if (auto* s = source2.get()) s->stop();
}

}  // namespace fontanal
