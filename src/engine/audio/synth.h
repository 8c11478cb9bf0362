#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace fontanal::engine::audio {

// A small offline synthesizer: notes of a few oscillators with an ADSR
// envelope, an optional pitch glide and a low-pass, mixed into a mono clip.
// Enough to make clicks, drops, splashes and short music loops in code.
class Synth {
 public:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };

  struct Envelope {
    float attack = 0.005f;  // seconds from 0 to full
    float decay = 0.05f;    // seconds from full down to sustain
    float sustain = 0.7f;   // level held while the note is held, 0..1
    float release = 0.1f;   // seconds from the level at note-off to 0
    // Level at time t after note-on for a note held `held` seconds.
    float level(float t, float held) const;
  };

  struct Note {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;   // Hz at note-on
    float frequencyEnd = 0.0f;  // Hz reached at note-off (exponential glide); 0 = no glide
    float start = 0.0f;         // seconds into the clip
    float length = 0.2f;        // held this long, then released
    float amplitude = 0.5f;
    Envelope envelope;
    float lowPass = 0.0f;  // cut-off in Hz (two one-pole stages); 0 = none
    float duty = 0.5f;     // square waves: share of the period spent high
    // Sounding time: held length plus release.
    float end() const { return start + length + envelope.release; }
  };

  explicit Synth(int sampleRate = 44100, std::uint32_t seed = 1);

  void add(const Note& n) { notes_.push_back(n); }
  const std::vector<Note>& notes() const { return notes_; }
  int sampleRate() const { return rate_; }

  // Mixes every note into a clip. seconds <= 0: until the last note ends.
  // loop: the clip is exactly `seconds` long and whatever rings past its end
  // is folded onto its beginning, so it repeats without a seam.
  Clip render(std::string name, float seconds = 0.0f, bool loop = false) const;

  // The length render() would give, in frames, without rendering anything.
  std::size_t frames(float seconds = 0.0f) const;
  // A silent stand-in of render()'s name and length: what a run that cannot
  // be heard plays. Kept at a low rate, so a long loop costs almost nothing.
  Clip silence(std::string name, float seconds = 0.0f) const;

  // Scales a clip so its loudest sample is `peak` (0..1) of full scale.
  static void normalize(Clip& clip, float peak);
  // Equal-tempered pitch of a MIDI note number (69 = A 440).
  static float midiToHz(float midi);
  // A plain tone, for tests and placeholders.
  static Clip tone(std::string name, float frequency, float seconds, float amplitude = 0.5f, Wave wave = Wave::Sine,
                   int sampleRate = 44100);

 private:
  void renderNote(const Note& n, std::uint32_t seed, std::vector<float>& out) const;

  int rate_;
  std::uint32_t seed_;
  std::vector<Note> notes_;
};

}  // namespace fontanal::engine::audio
