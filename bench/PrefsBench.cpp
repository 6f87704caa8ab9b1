// Settings store cost, ours against bare SQLite doing the same work with the
// same settings (WAL, synchronous=NORMAL, the same table, a prepared upsert),
// so the overhead of the Prefs layer reads off as a ratio in one run.
// The FULL variant shows what an fsync per write would cost on this disk.
// Files live in a fresh folder under $SPHAERA_BENCH_DIR or the temp folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 64;  // about the number of keys the game keeps

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("shop_" + std::to_string(i) + "_cur");
    return k;
  }();
  return keys;
}

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("SPHAERA_BENCH_DIR");
    std::string tmpl =
        ((base ? fs::path(base) : fs::temp_directory_path()) / "sphaera-prefs-bench-XXXXXX")
            .string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path File() const { return path_ / "prefs.sqlite3"; }

 private:
  fs::path path_;
};

// The same table and statements as the store, through the C API directly.
class BareStore {
 public:
  BareStore(const fs::path& file, const char* synchronous) {
    sqlite3_open_v2(file.c_str(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string sql = "PRAGMA journal_mode=WAL; PRAGMA synchronous=";
    sql += synchronous;
    sql +=
        ";CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK"
        " (typeof(value) = 'text' OR (typeof(value) = 'integer' AND"
        " value BETWEEN -2147483648 AND 2147483647))) WITHOUT ROWID;";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_prepare_v3(db_,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                       " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr);
    sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1,
                       SQLITE_PREPARE_PERSISTENT, &get_, nullptr);
  }
  ~BareStore() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close_v2(db_);
  }

  void SetInt(const std::string& key, int value) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(put_, 2, value);
    if (sqlite3_step(put_) != SQLITE_DONE) std::abort();
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
  }

  int GetInt(const std::string& key, int defaultValue) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int out = defaultValue;
    if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_INTEGER)
      out = static_cast<int>(sqlite3_column_int64(get_, 0));
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

void BM_Prefs_SetInt(benchmark::State& state) {
  TempDir dir;
  if (!sph::Prefs::Open(dir.File())) std::abort();
  const auto& keys = Keys();
  int i = 0;
  for (auto _ : state) {
    sph::Prefs::SetInt(keys[i % kKeys], i);
    ++i;
  }
  sph::Prefs::Close();
}
BENCHMARK(BM_Prefs_SetInt);

void BM_BareSqlite_SetInt(benchmark::State& state) {
  TempDir dir;
  BareStore store(dir.File(), "NORMAL");
  const auto& keys = Keys();
  int i = 0;
  for (auto _ : state) {
    store.SetInt(keys[i % kKeys], i);
    ++i;
  }
}
BENCHMARK(BM_BareSqlite_SetInt);

void BM_BareSqlite_SetInt_SynchronousFull(benchmark::State& state) {
  TempDir dir;
  BareStore store(dir.File(), "FULL");
  const auto& keys = Keys();
  int i = 0;
  for (auto _ : state) {
    store.SetInt(keys[i % kKeys], i);
    ++i;
  }
}
BENCHMARK(BM_BareSqlite_SetInt_SynchronousFull);

void BM_Prefs_GetInt(benchmark::State& state) {
  TempDir dir;
  if (!sph::Prefs::Open(dir.File())) std::abort();
  const auto& keys = Keys();
  for (int k = 0; k < kKeys; ++k) sph::Prefs::SetInt(keys[k], k);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sph::Prefs::GetInt(keys[i % kKeys], -1));
    ++i;
  }
  sph::Prefs::Close();
}
BENCHMARK(BM_Prefs_GetInt);

void BM_BareSqlite_GetInt(benchmark::State& state) {
  TempDir dir;
  BareStore store(dir.File(), "NORMAL");
  const auto& keys = Keys();
  for (int k = 0; k < kKeys; ++k) store.SetInt(keys[k], k);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i % kKeys], -1));
    ++i;
  }
}
BENCHMARK(BM_BareSqlite_GetInt);

// Open of an existing store: what the game pays once at start-up (the
// integrity check and schema check included).
void BM_Prefs_OpenExisting(benchmark::State& state) {
  TempDir dir;
  if (!sph::Prefs::Open(dir.File())) std::abort();
  for (int k = 0; k < kKeys; ++k) sph::Prefs::SetInt(Keys()[k], k);
  sph::Prefs::Close();
  for (auto _ : state) {
    if (!sph::Prefs::Open(dir.File())) std::abort();
    sph::Prefs::Close();
  }
}
BENCHMARK(BM_Prefs_OpenExisting);

}  // namespace
