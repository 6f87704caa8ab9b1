#pragma once
// The browser keeps files in memory only; the page mounts the data folder on
// IndexedDB and loads it before the game starts. SyncIfChanged saves the
// folder back when a frame changed a file in it (a frame's writes are one
// batch); the page also saves it when it is hidden. Does nothing on the
// desktop, where every write already reaches the disk.
namespace sph {

class WebStorage {
 public:
  static void SyncIfChanged();
};

}  // namespace sph
