#include "world/SoundBank.h"

#include "engine/audio/Synth.h"

using engine::AudioClip;
using namespace engine::synth;

namespace {

constexpr int kRate = 22050;
// The loops hold nothing above 3.2 kHz (they are low-passed): a lower rate
// makes them in less time and memory.
constexpr int kLoopRate = 16000;
// Every effect is made equally loud, so the mix is set by the gains the game
// plays them at, not by how each clip happened to come out; none peaks near
// full scale (the mixer's gains only go down).
constexpr float kEffectLoudness = -15.0f;
constexpr float kEffectPeak = 0.9f;
// The top prize's reveal stands out on purpose.
constexpr float kTopPrizeLouder = 3.0f;

Tone T(Wave wave, float start, float length, float freq, float gain) {
  Tone t;
  t.wave = wave;
  t.start = start;
  t.length = length;
  t.freq = freq;
  t.gain = gain;
  return t;
}

AudioClip Effect(Buffer& b, const std::string& name, float louderDb = 0.0f) {
  b.RemoveOffset();
  b.LevelTo(kEffectLoudness + louderDb, kEffectPeak);
  return b.ToClip(name);
}

// A bell-like note: a sine with a quieter inharmonic partial, ringing out.
void Bell(Buffer& b, float start, float length, float freq, float gain, float decay) {
  Tone t = T(Wave::Sine, start, length, freq, gain);
  t.decay = decay;
  t.attack = 0.002f;
  b.Add(t);
  t.freq = freq * 2.76f;
  t.gain = gain * 0.3f;
  t.decay = decay * 2.0f;
  b.Add(t);
}

AudioClip ButtonTap() {
  Buffer b(0.06f, kRate);
  Tone t = T(Wave::Sine, 0.0f, 0.06f, 1400.0f, 0.6f);
  t.freqEnd = 900.0f;
  t.attack = 0.001f;
  t.decay = 60.0f;
  b.Add(t);
  Tone tick = T(Wave::Noise, 0.0f, 0.008f, 1.0f, 0.25f);
  tick.attack = 0.0005f;
  tick.release = 0.004f;
  b.Add(tick);
  return Effect(b, SoundBank::kButtonTap);
}

AudioClip Coin() {
  // Two quick notes, a fourth apart (B5, E6); a streak raises the pitch.
  Buffer b(0.28f, kRate);
  Tone a = T(Wave::Square, 0.0f, 0.07f, Note(83), 0.3f);
  a.duty = 0.25f;
  a.release = 0.01f;
  b.Add(a);
  Tone c = T(Wave::Square, 0.06f, 0.22f, Note(88), 0.3f);
  c.duty = 0.25f;
  c.decay = 12.0f;
  b.Add(c);
  b.LowPass(6000.0f);
  return Effect(b, SoundBank::kCoin);
}

AudioClip Diamond() {
  // A high sparkle: a fast rising arpeggio of bells.
  Buffer b(0.6f, kRate);
  const float notes[] = {Note(84), Note(88), Note(91), Note(96)};
  for (int i = 0; i < 4; ++i)
    Bell(b, 0.05f * static_cast<float>(i), 0.6f - 0.05f * static_cast<float>(i), notes[i], 0.3f, 7.0f);
  return Effect(b, SoundBank::kDiamond);
}

AudioClip WallPass() {
  // A soft whoosh with a light chime on top.
  Buffer b(0.35f, kRate);
  Tone air = T(Wave::Noise, 0.0f, 0.35f, 1.0f, 0.5f);
  air.attack = 0.12f;
  air.release = 0.2f;
  b.Add(air);
  b.LowPass(1800.0f);
  b.HighPass(300.0f);
  Tone chime = T(Wave::Sine, 0.08f, 0.27f, Note(76), 0.35f);
  chime.freqEnd = Note(79);
  chime.decay = 9.0f;
  b.Add(chime);
  return Effect(b, SoundBank::kWallPass);
}

AudioClip WallHit() {
  // A dull thud: a low sine falling away, with a short knock.
  Buffer b(0.3f, kRate);
  Tone thud = T(Wave::Sine, 0.0f, 0.3f, 150.0f, 0.9f);
  thud.freqEnd = 45.0f;
  thud.attack = 0.002f;
  thud.decay = 10.0f;
  b.Add(thud);
  Tone knock = T(Wave::Noise, 0.0f, 0.05f, 1.0f, 0.5f);
  knock.attack = 0.001f;
  knock.decay = 60.0f;
  b.Add(knock);
  b.LowPass(2500.0f);
  return Effect(b, SoundBank::kWallHit);
}

AudioClip WallExplode() {
  // A crumbling burst over a low boom.
  Buffer b(0.8f, kRate);
  Tone burst = T(Wave::Noise, 0.0f, 0.8f, 1.0f, 0.7f);
  burst.attack = 0.003f;
  burst.decay = 6.0f;
  b.Add(burst);
  for (int i = 0; i < 6; ++i) {
    Tone crumb =
        T(Wave::Noise, 0.08f + 0.07f * static_cast<float>(i), 0.04f, 1.0f, 0.5f - 0.06f * static_cast<float>(i));
    crumb.attack = 0.001f;
    crumb.decay = 50.0f;
    b.Add(crumb);
  }
  b.LowPass(3000.0f);
  Tone boom = T(Wave::Sine, 0.0f, 0.6f, 90.0f, 0.8f);
  boom.freqEnd = 32.0f;
  boom.decay = 5.0f;
  b.Add(boom);
  return Effect(b, SoundBank::kWallExplode);
}

AudioClip Stretch() {
  // Soft and rubbery: a low wobbling tone that bends up and back; the game
  // sets its pitch from the body's shape.
  Buffer b(0.2f, kRate);
  Tone t = T(Wave::Triangle, 0.0f, 0.2f, 180.0f, 0.6f);
  t.freqEnd = 260.0f;
  t.attack = 0.02f;
  t.release = 0.08f;
  t.vibratoHz = 22.0f;
  t.vibratoDepth = 0.06f;
  b.Add(t);
  Tone body = T(Wave::Sine, 0.0f, 0.2f, 90.0f, 0.5f);
  body.freqEnd = 130.0f;
  body.attack = 0.02f;
  body.release = 0.08f;
  b.Add(body);
  b.LowPass(900.0f);
  return Effect(b, SoundBank::kStretch);
}

AudioClip SpecialStart() {
  // Power-up: a bright rising sweep ending on a chord.
  Buffer b(0.9f, kRate);
  Tone sweep = T(Wave::Saw, 0.0f, 0.55f, 220.0f, 0.35f);
  sweep.freqEnd = 880.0f;
  sweep.attack = 0.02f;
  sweep.release = 0.05f;
  b.Add(sweep);
  b.LowPass(3500.0f);
  Tone chord = T(Wave::Square, 0.5f, 0.4f, 0.0f, 0.12f);
  chord.duty = 0.3f;
  chord.decay = 5.0f;
  b.AddChord(chord, {Note(72), Note(76), Note(79), Note(84)});
  return Effect(b, SoundBank::kSpecialStart);
}

AudioClip SpecialLoop() {
  // A pulsing shimmer under the special state. Two seconds whose every tone
  // runs a whole number of cycles, wrapped, so the loop has no seam.
  const float length = 2.0f;
  Buffer b(length, kLoopRate, true);
  for (float f : {330.0f, 495.0f, 660.0f}) {
    Tone t = T(Wave::Triangle, 0.0f, length, f, 0.22f);
    t.attack = 0.0f;
    t.release = 0.0f;
    t.tremoloHz = 8.0f;
    t.tremoloDepth = 0.8f;
    b.Add(t);
  }
  Tone sub = T(Wave::Sine, 0.0f, length, 110.0f, 0.3f);
  sub.attack = 0.0f;
  sub.release = 0.0f;
  sub.tremoloHz = 4.0f;
  sub.tremoloDepth = 0.5f;
  b.Add(sub);
  b.LowPass(2500.0f);
  return b.ToClip(SoundBank::kSpecialLoop, 0.5f);
}

AudioClip ChaseCaught() {
  // A squeak and a cheerful up-step.
  Buffer b(0.45f, kRate);
  Tone squeak = T(Wave::Sine, 0.0f, 0.09f, 1200.0f, 0.4f);
  squeak.freqEnd = 2200.0f;
  squeak.vibratoHz = 40.0f;
  squeak.vibratoDepth = 0.05f;
  b.Add(squeak);
  Tone a = T(Wave::Triangle, 0.1f, 0.12f, Note(79), 0.5f);
  b.Add(a);
  Tone c = T(Wave::Triangle, 0.2f, 0.25f, Note(86), 0.5f);
  c.decay = 8.0f;
  b.Add(c);
  return Effect(b, SoundBank::kChaseCaught);
}

AudioClip LevelComplete() {
  // A little fanfare: C E G, then a held C chord.
  Buffer b(1.4f, kRate);
  const float steps[] = {Note(72), Note(76), Note(79)};
  for (int i = 0; i < 3; ++i) {
    Tone t = T(Wave::Triangle, 0.13f * static_cast<float>(i), 0.16f, steps[i], 0.45f);
    b.Add(t);
    Tone o = T(Wave::Square, 0.13f * static_cast<float>(i), 0.16f, steps[i], 0.08f);
    b.Add(o);
  }
  Tone chord = T(Wave::Triangle, 0.39f, 1.0f, 0.0f, 0.3f);
  chord.decay = 2.5f;
  chord.vibratoHz = 5.0f;
  chord.vibratoDepth = 0.004f;
  b.AddChord(chord, {Note(72), Note(76), Note(79), Note(84)});
  b.LowPass(7000.0f);
  return Effect(b, SoundBank::kLevelComplete);
}

AudioClip RewardBank() {
  // Coins poured into the purse: a quick run of rising blips and a bell.
  Buffer b(1.1f, kRate);
  for (int i = 0; i < 9; ++i) {
    Tone t = T(Wave::Square, 0.055f * static_cast<float>(i), 0.05f, Note(84.0f + 1.5f * static_cast<float>(i)), 0.22f);
    t.duty = 0.25f;
    t.decay = 25.0f;
    b.Add(t);
  }
  Bell(b, 0.5f, 0.6f, Note(96), 0.45f, 5.0f);
  b.LowPass(7000.0f);
  return Effect(b, SoundBank::kRewardBank);
}

AudioClip Fall() {
  // A slide whistle falling away.
  Buffer b(0.9f, kRate);
  Tone t = T(Wave::Sine, 0.0f, 0.9f, 880.0f, 0.7f);
  t.freqEnd = 140.0f;
  t.attack = 0.02f;
  t.release = 0.25f;
  t.vibratoHz = 7.0f;
  t.vibratoDepth = 0.03f;
  b.Add(t);
  Tone h = t;
  h.wave = Wave::Triangle;
  h.gain = 0.15f;
  b.Add(h);
  return Effect(b, SoundBank::kFall);
}

AudioClip Revive() {
  // Back on the track: a soft rising arpeggio of bells over a swelling pad.
  Buffer b(1.0f, kRate);
  Tone pad = T(Wave::Sine, 0.0f, 1.0f, 0.0f, 0.18f);
  pad.attack = 0.4f;
  pad.release = 0.4f;
  b.AddChord(pad, {Note(60), Note(67), Note(72)});
  const float notes[] = {Note(67), Note(72), Note(76), Note(79), Note(84)};
  for (int i = 0; i < 5; ++i) Bell(b, 0.1f * static_cast<float>(i), 0.45f, notes[i], 0.25f, 6.0f);
  return Effect(b, SoundBank::kRevive);
}

AudioClip Purchase() {
  // Ka-ching: a rattle, then two bright bells.
  Buffer b(0.7f, kRate);
  Tone rattle = T(Wave::Noise, 0.0f, 0.09f, 1.0f, 0.35f);
  rattle.attack = 0.001f;
  rattle.tremoloHz = 60.0f;
  rattle.tremoloDepth = 1.0f;
  b.Add(rattle);
  b.HighPass(2500.0f);
  Bell(b, 0.08f, 0.6f, Note(88), 0.45f, 5.5f);
  Bell(b, 0.16f, 0.54f, Note(95), 0.4f, 5.5f);
  return Effect(b, SoundBank::kPurchase);
}

AudioClip EggDrop() {
  // A hollow wooden clunk as the egg leaves the machine.
  Buffer b(0.3f, kRate);
  Tone clunk = T(Wave::Sine, 0.0f, 0.3f, 520.0f, 0.7f);
  clunk.freqEnd = 260.0f;
  clunk.attack = 0.001f;
  clunk.decay = 18.0f;
  b.Add(clunk);
  Tone wood = T(Wave::Triangle, 0.0f, 0.12f, 1250.0f, 0.3f);
  wood.attack = 0.001f;
  wood.decay = 40.0f;
  b.Add(wood);
  Tone knock = T(Wave::Noise, 0.0f, 0.02f, 1.0f, 0.3f);
  knock.attack = 0.0005f;
  b.Add(knock);
  b.LowPass(4000.0f);
  return Effect(b, SoundBank::kEggDrop);
}

AudioClip EggReveal(bool top) {
  // A pop as the shell opens and a sparkle; the top prize gets a full chord
  // and rings longer (and is played louder).
  const float length = top ? 1.5f : 0.6f;
  Buffer b(length, kRate);
  Tone pop = T(Wave::Noise, 0.0f, 0.04f, 1.0f, 0.6f);
  pop.attack = 0.001f;
  pop.decay = 60.0f;
  b.Add(pop);
  b.LowPass(5000.0f);
  Tone plop = T(Wave::Sine, 0.0f, 0.08f, 300.0f, 0.5f);
  plop.freqEnd = 700.0f;
  b.Add(plop);
  if (!top) {
    const float notes[] = {Note(79), Note(83), Note(86)};
    for (int i = 0; i < 3; ++i) Bell(b, 0.06f + 0.06f * static_cast<float>(i), 0.4f, notes[i], 0.3f, 8.0f);
    return Effect(b, SoundBank::kEggReveal);
  }
  const float notes[] = {Note(72), Note(76), Note(79), Note(84), Note(88), Note(91)};
  for (int i = 0; i < 6; ++i) Bell(b, 0.06f + 0.07f * static_cast<float>(i), 0.5f, notes[i], 0.3f, 6.0f);
  Tone chord = T(Wave::Triangle, 0.48f, 1.0f, 0.0f, 0.22f);
  chord.decay = 2.0f;
  chord.vibratoHz = 6.0f;
  chord.vibratoDepth = 0.006f;
  b.AddChord(chord, {Note(60), Note(72), Note(76), Note(79), Note(84)});
  Tone shimmer = T(Wave::Sine, 0.48f, 1.0f, Note(96), 0.12f);
  shimmer.tremoloHz = 12.0f;
  shimmer.tremoloDepth = 0.9f;
  shimmer.decay = 2.5f;
  b.Add(shimmer);
  return Effect(b, SoundBank::kEggRevealTop, kTopPrizeLouder);
}

AudioClip Music() {
  // Calm and light: C - Am - F - G at 90 beats a minute, four beats each,
  // a soft pad, a round bass and a quiet plucked arpeggio. Tails wrap to the
  // start, so the loop has no seam.
  const float beat = 60.0f / 90.0f;
  const float bar = 4.0f * beat;
  Buffer b(4.0f * bar, kLoopRate, true);
  const float chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const float roots[4] = {48, 45, 41, 43};
  for (int c = 0; c < 4; ++c) {
    const float at = static_cast<float>(c) * bar;
    Tone pad = T(Wave::Sine, at, bar + 0.6f, 0.0f, 0.12f);
    pad.attack = 0.5f;
    pad.release = 0.9f;
    b.AddChord(pad, {Note(chords[c][0]), Note(chords[c][1]), Note(chords[c][2])});
    for (int beatNo = 0; beatNo < 4; beatNo += 2) {
      Tone bass = T(Wave::Sine, at + static_cast<float>(beatNo) * beat, 2.0f * beat, Note(roots[c]), 0.35f);
      bass.attack = 0.01f;
      bass.decay = 1.8f;
      bass.release = 0.2f;
      b.Add(bass);
    }
    // Eighth notes up and down the chord, an octave up.
    const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const float note = chords[c][pattern[e]] + 12.0f;
      Tone pluck = T(Wave::Triangle, at + static_cast<float>(e) * beat * 0.5f, 0.45f, Note(note), 0.09f);
      pluck.attack = 0.003f;
      pluck.decay = 7.0f;
      b.Add(pluck);
    }
  }
  b.LowPass(3200.0f);
  return b.ToClip(SoundBank::kMusic, 0.55f);
}

}  // namespace

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = {kButtonTap,     kCoin,       kDiamond,      kWallPass,    kWallHit,
                                                 kWallExplode,   kStretch,    kSpecialStart, kSpecialLoop, kChaseCaught,
                                                 kLevelComplete, kRewardBank, kFall,         kRevive,      kPurchase,
                                                 kEggDrop,       kEggReveal,  kEggRevealTop, kMusic};
  return names;
}

AudioClip SoundBank::Make(const std::string& name) {
  if (name == kButtonTap) return ::ButtonTap();
  if (name == kCoin) return ::Coin();
  if (name == kDiamond) return ::Diamond();
  if (name == kWallPass) return ::WallPass();
  if (name == kWallHit) return ::WallHit();
  if (name == kWallExplode) return ::WallExplode();
  if (name == kStretch) return ::Stretch();
  if (name == kSpecialStart) return ::SpecialStart();
  if (name == kSpecialLoop) return ::SpecialLoop();
  if (name == kChaseCaught) return ::ChaseCaught();
  if (name == kLevelComplete) return ::LevelComplete();
  if (name == kRewardBank) return ::RewardBank();
  if (name == kFall) return ::Fall();
  if (name == kRevive) return ::Revive();
  if (name == kPurchase) return ::Purchase();
  if (name == kEggDrop) return ::EggDrop();
  if (name == kEggReveal) return ::EggReveal(false);
  if (name == kEggRevealTop) return ::EggReveal(true);
  if (name == kMusic) return ::Music();
  return AudioClip{name, kRate, {}};
}

std::vector<AudioClip> SoundBank::Build() {
  std::vector<AudioClip> clips;
  for (const std::string& name : Names()) clips.push_back(Make(name));
  return clips;
}
