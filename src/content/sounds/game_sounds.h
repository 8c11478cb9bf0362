#pragma once
#include "engine/audio/audio_device.h"
#include "engine/audio/clip.h"

namespace fontanal::content::sounds {

// The game's sounds, synthesized on first use and kept for the whole run.
// Music is rendered at 22.05 kHz (it holds nothing above a few kHz), which
// halves the start-up cost; effects at 44.1 kHz.
engine::audio::ClipPtr click();   // "Click": a short soft tick for menu buttons
engine::audio::ClipPtr chill();   // "Chill": pads and bass, a 32 s loop
engine::audio::ClipPtr musica();  // "Musica": melody and bells over the same chords, same loop
engine::audio::ClipPtr drop();    // a piece landing on the board
engine::audio::ClipPtr fill();    // water filling a pool
engine::audio::ClipPtr refuse();  // a press on a piece that cannot be lifted: two soft knocks

enum class Sound { Click, Chill, Musica, Drop, Fill, Refuse };
// The sound as heard (synthesized on first use, kept for the run).
engine::audio::ClipPtr clip(Sound s);
// A silent clip of the same name and length, made without synthesis.
engine::audio::ClipPtr silent(Sound s);
// What a scene hands its sound players: the real sound when the device can be
// heard, else the silent stand-in, so headless runs never synthesize music.
engine::audio::ClipPtr forDevice(Sound s, const engine::audio::AudioDevice& device);
// Whether the sound as heard has been made already (never waits).
bool made(Sound s);
// forDevice without waiting: null while the sound a device hears is still
// being synthesized on another thread (the menu music at start-up).
engine::audio::ClipPtr forDeviceIfReady(Sound s, const engine::audio::AudioDevice& device);

// Starts rendering the effects on a worker thread (the music loops are made
// by the sound device's own preparing threads, which convert them as well).
// Asking for a clip that is still being rendered waits for it. Called once a
// sound device that can be heard is open; headless runs never call it.
void renderInBackground();

// The two music loops are made to sound together: same key, tempo and length,
// started on the same frame by the menu audio manager.
constexpr float kMusicSeconds = 32.0f;
constexpr int kMusicRate = 22050;

}  // namespace fontanal::content::sounds
