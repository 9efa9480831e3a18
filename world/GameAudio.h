#pragma once
// The game's sound: makes the clips, starts the music, and plays a sound for
// what the game does, from its events (GameEvents, any button's tap) and,
// once a frame, from what it shows (the body's shape, the special state).
// The sound and music switches are the player's, kept in the preferences;
// saves from before they existed read as on.
#include <string>

class GameAudio {
 public:
  static inline const std::string kSoundOnKey = "SOUND_ON";
  static inline const std::string kMusicOnKey = "MUSIC_ON";

  // Gaps between coins shorter than this make a streak, each coin a
  // semitone higher than the last, up to an octave.
  static constexpr float kCoinStreakGap = 0.45f;
  static constexpr int kCoinStreakSteps = 12;
  // A change of the body's height this large makes the stretch sound again.
  static constexpr float kStretchStep = 0.15f;
  static constexpr float kSpecialMusicPitch = 1.06f;

  // On the mixer that Audio::Install set up; the volumes are the settings'
  // (0..1). Installing again starts over.
  static void Install(float soundVolume = 1.0f, float musicVolume = 1.0f);
  static void Uninstall();
  static bool installed();

  static bool isSound();
  static bool isMusic();
  // Switches and saves.
  static void SetSound(bool on);
  static void SetMusic(bool on);

  // Once a frame (the install hooks it in): the listener, the body, the
  // special state's loop and the music's pace.
  static void Update();
};
