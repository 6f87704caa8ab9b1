#pragma once
// The game's persistent settings: values under text keys, each either a 32-bit
// signed integer or a text, read with a default. One store is open at a time
// behind this static facade; the game calls it from its main thread (the calls
// are serialised by a lock, so another thread may call too).
//
// The store is an SQLite file ("prefs.sqlite3" in the data folder, see
// DataDir.h). Every write is its own committed transaction, so a write that
// returned survives the process being killed at any moment after it. Until
// Open() or OpenInMemory() is called (and after Close()), the calls work on a
// fresh in-memory store, so code under test needs no file.
//
// A store file that is not a database, fails SQLite's integrity check, or holds
// some other schema is never wiped: it is moved aside to
// "<file>.damaged-<unix seconds>" (with its "-wal"/"-shm" files, renamed the
// same way), one error line is logged, and a fresh store takes its place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sph {

class Prefs {
 public:
  // Opens the store file, creating it (not its folder) when absent. Closes the
  // store that was open before. True when a file store is open afterwards,
  // also when a damaged file had to be moved aside first (see LastMovedAside).
  // False, with an error logged, when the file cannot be used at all (missing
  // or read-only folder, read-only file, file locked by another process, I/O
  // error); the calls then work on a fresh in-memory store and nothing is
  // saved this session. A healthy file is never moved.
  static bool Open(const std::filesystem::path& file);

  // Replaces the current store by a fresh, empty in-memory one (tests).
  static void OpenInMemory();

  // Closes the current store. Later calls work on a fresh in-memory store.
  static void Close();

  // True while a store opened by Open() or OpenInMemory() is in use; false for
  // the implicit in-memory store used before any Open and after Close.
  static bool IsOpen();

  // The open store file; empty for an in-memory store.
  static std::filesystem::path File();

  // Where the last Open() moved a damaged store file; nothing when that Open
  // found the file healthy or absent (or failed before it could move it).
  static std::optional<std::filesystem::path> LastMovedAside();

  // The integer under `key`; `defaultValue` when the key is absent or holds a text.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);

  // The text under `key`; `defaultValue` when the key is absent or holds an integer.
  // Texts are stored byte for byte (embedded NULs included).
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  // Setting one type under a key replaces a value of the other type.
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Copies every committed write from the WAL into the main file, syncs it
  // and empties the WAL. Called when the app goes to the background, where a
  // phone may kill it without warning: afterwards the main file alone holds
  // every setting, even through an operating-system crash. True when done (or
  // nothing to do: an in-memory store); false, with an error logged, when the
  // file is busy in another process or cannot be written.
  static bool Checkpoint();

  // Every key, sorted by key bytes, with its type and value as text:
  // "int 42" for an integer, "text \"0,1\"" for a text (quotes, backslashes
  // and control bytes escaped C-style). Used by `--dump-prefs`.
  static std::vector<std::pair<std::string, std::string>> Dump();
};

}  // namespace sph
