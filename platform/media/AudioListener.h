#pragma once
// The ear of the current engine: one master volume and one pause switch for
// every source. Pausing freezes the play heads of all sources (their
// isPlaying stays as it was, the way a paused mixer behaves); the volume is
// applied by the front end on top of each source's own volume.
namespace sph {

class AudioListener {
 public:
  static float volume();                 // 0..1, 1 by default
  static void SetVolume(float volume);   // clamped to 0..1; NaN is ignored
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace sph
