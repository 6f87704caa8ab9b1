#include "platform/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/Log.h"

namespace sph {
namespace {

namespace fs = std::filesystem;

// "SPHR" in the database header, so a stranger's SQLite file at our path is
// recognised as such and moved aside instead of being written into.
constexpr int32_t kApplicationId = 0x53504852;
// Layout of the prefs table. A file with another number is moved aside.
constexpr int kSchemaVersion = 1;
// Another process (a second copy of the game) holding the file: wait this long
// for it before giving up. A locked file is never treated as damaged.
constexpr int kBusyTimeoutMs = 1000;

// `value` has no declared type on purpose: with no affinity SQLite keeps the
// type it was bound with, so the text "123" stays a text and never turns into
// an integer. The CHECK keeps the file to what the game can read back.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) = 'text' OR"
    "  (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
    ") WITHOUT ROWID;";

// Durability: WAL with synchronous=NORMAL. Each write is one autocommit
// transaction; when sqlite3_step returns, its frames are in the WAL file
// through write(2), i.e. in the kernel's page cache, which a killed process
// cannot take back, and WAL readers only ever see whole committed frames, so a
// SIGKILL at any moment loses no write that returned and cannot damage the
// file. What NORMAL gives up against FULL is only the fsync per commit: after
// a power loss or a kernel crash the last few writes may be missing (the file
// still opens consistent, rolled back to an earlier commit). Settings are
// small and rewritten often; an fsync per write would cost milliseconds on
// phone storage in the middle of a frame, so NORMAL is the right trade here.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL;";

// One open SQLite connection with the statements the facade uses.
struct Store {
  sqlite3* db = nullptr;
  fs::path file;  // empty for an in-memory store
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* dump = nullptr;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    for (sqlite3_stmt* s : {get, put, remove, removeAll, dump}) sqlite3_finalize(s);
    // Closing the last connection checkpoints the WAL into the main file.
    if (db) sqlite3_close_v2(db);
  }
};

// Resets a statement (releasing its read transaction) when the call is done.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // An empty view may have a null data pointer, which SQLite would store as NULL.
  static const char kEmpty[] = "";
  sqlite3_bind_text64(stmt, index, text.empty() ? kEmpty : text.data(), text.size(),
                      SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string PathText(const fs::path& p) { return p.string(); }

// SQLite's integrity report runs over several lines; the log gets one.
std::string OneLine(std::string text) {
  const std::string banner = "*** in database main ***";
  if (size_t at = text.find(banner); at != std::string::npos) text.erase(at, banner.size());
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += "; ";
    } else {
      out += c;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  return out;
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrepareStatements(Store& store) {
  struct Def {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Def defs[] = {
      {&store.get, "SELECT value FROM prefs WHERE key = ?1"},
      {&store.put,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
       " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&store.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&store.removeAll, "DELETE FROM prefs"},
      {&store.dump, "SELECT key, value FROM prefs ORDER BY key"},
  };
  for (const Def& d : defs) {
    if (sqlite3_prepare_v3(store.db, d.sql, -1, SQLITE_PREPARE_PERSISTENT, d.stmt, nullptr) !=
        SQLITE_OK)
      return false;
  }
  return true;
}

// Creates the table and stamps the header, in one transaction so a kill half
// way leaves a file with no tables (read as new next time), never a half schema.
bool CreateSchema(sqlite3* db) {
  std::string sql = "BEGIN IMMEDIATE;";
  sql += kCreateSchema;
  sql += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
  sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
  sql += "COMMIT;";
  if (Exec(db, sql.c_str())) return true;
  Exec(db, "ROLLBACK;");
  return false;
}

struct State {
  std::mutex mutex;
  std::unique_ptr<Store> store;  // null until first use; then file or memory
  bool opened = false;           // store came from Open or OpenInMemory
  std::optional<fs::path> movedAside;
  std::vector<std::string> pendingErrors;  // written once the lock is released
};

State& GetState() {
  static State state;
  return state;
}

// Queues an error line; only called with the facade's lock held.
void Report(std::string line) { GetState().pendingErrors.push_back(std::move(line)); }

std::unique_ptr<Store> OpenMemoryStore() {
  auto store = std::make_unique<Store>();
  if (sqlite3_open_v2(":memory:", &store->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK ||
      !CreateSchema(store->db) || !PrepareStatements(*store)) {
    Report(std::string("Prefs: could not create the in-memory settings store: ") +
               (store->db ? sqlite3_errmsg(store->db) : "out of memory"));
    // A store without a connection: reads give defaults, writes are dropped.
    return std::make_unique<Store>();
  }
  return store;
}

// What an attempt to open a store file found.
enum class Verdict {
  OK,       // healthy (or new) and ready
  DAMAGED,  // the file itself is bad: move it aside and start a fresh one
  FAILED,   // the file may be fine but cannot be used now: leave it alone
};

struct Attempt {
  Verdict verdict = Verdict::FAILED;
  std::string reason;  // why, for the log line
  std::unique_ptr<Store> store;
};

bool CanReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char c;
  return in.is_open() && (in.read(&c, 1) || in.eof());
}

// Sorts an SQLite error into "the file is bad" and "something else is wrong".
Attempt FromError(sqlite3* db, int rc, const fs::path& file) {
  Attempt a;
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
      a.verdict = Verdict::DAMAGED;
      a.reason = "is not a database";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      a.verdict = Verdict::DAMAGED;
      a.reason = std::string("is damaged (") + msg + ")";
      break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: {
      std::error_code ec;
      if (fs::is_regular_file(file, ec) && !CanReadFile(file)) {
        a.verdict = Verdict::DAMAGED;
        a.reason = "cannot be read";
      } else {
        a.verdict = Verdict::FAILED;
        a.reason = std::string("cannot be opened (") + msg + ")";
      }
      break;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      a.verdict = Verdict::FAILED;
      a.reason = "is in use by another process";
      break;
    default:
      a.verdict = Verdict::FAILED;
      a.reason = std::string("cannot be used (") + msg + ")";
  }
  return a;
}

Attempt Damaged(std::string reason) {
  Attempt a;
  a.verdict = Verdict::DAMAGED;
  a.reason = std::move(reason);
  return a;
}

void KeepFilesOnClose(sqlite3* db, bool keep) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
  int persistWal = keep ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
}

// Runs a query that yields one row, one column. rc is SQLITE_ROW on success.
int QueryOne(sqlite3* db, const char* sql, std::string* text, int64_t* number) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (text) *text = ColumnText(stmt, 0);
    if (number) *number = sqlite3_column_int64(stmt, 0);
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_ERROR;
  } else {
    rc = sqlite3_extended_errcode(db);
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Opens the file and decides whether it is a healthy store. Reads only until
// the file is known to be ours, so a stranger's file is moved aside unchanged.
Attempt TryOpen(const fs::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    Attempt a;
    a.reason = "is a folder";
    return a;
  }

  auto store = std::make_unique<Store>();
  store->file = file;
  int rc = sqlite3_open_v2(PathText(file).c_str(), &store->db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return FromError(store->db, rc, file);
  sqlite3_extended_result_codes(store->db, 1);
  sqlite3_busy_timeout(store->db, kBusyTimeoutMs);
  // Until the file is known to be good, closing must leave it exactly as found:
  // by default the last connection to close checkpoints the "-wal" into the
  // main file and deletes it, which would throw away the WAL of a file whose
  // main part is damaged (SQLite opens a "-wal" it finds next to any file).
  KeepFilesOnClose(store->db, true);
  if (sqlite3_db_readonly(store->db, "main") == 1) {
    Attempt a;
    a.reason = "is read-only";
    return a;
  }
  sqlite3* db = store->db;

  std::string check;
  rc = QueryOne(db, "PRAGMA integrity_check(1)", &check, nullptr);
  if (rc != SQLITE_ROW) return FromError(db, rc, file);
  if (check != "ok") return Damaged("failed the integrity check (" + OneLine(check) + ")");

  int64_t appId = 0, version = 0, objects = 0;
  if ((rc = QueryOne(db, "PRAGMA application_id", nullptr, &appId)) != SQLITE_ROW ||
      (rc = QueryOne(db, "PRAGMA user_version", nullptr, &version)) != SQLITE_ROW ||
      (rc = QueryOne(db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects)) != SQLITE_ROW)
    return FromError(db, rc, file);

  const bool fresh = objects == 0 && appId == 0 && version == 0;
  if (!fresh) {
    if (appId != kApplicationId)
      return Damaged("is not a Sphaera settings file (application id " + std::to_string(appId) +
                     ")");
    if (version != kSchemaVersion)
      return Damaged("has settings layout " + std::to_string(version) + ", this game reads " +
                     std::to_string(kSchemaVersion));
  }
  auto columnsMatch = [&](int* rcOut) {
    std::string columns;
    *rcOut = QueryOne(db,
                      "SELECT group_concat(name, ',') FROM"
                      " (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                      &columns, nullptr);
    return *rcOut == SQLITE_ROW && columns == "key,value";
  };
  if (!fresh && !columnsMatch(&rc)) {
    if (rc != SQLITE_ROW) return FromError(db, rc, file);
    return Damaged("has an unexpected table layout");
  }

  // Only now that the file is known to be ours (or new) is anything written.
  // The journal mode is set outside any transaction, and before the schema so
  // the schema's own commit already goes through the WAL.
  std::string mode;
  rc = QueryOne(db, "PRAGMA journal_mode=WAL", &mode, nullptr);
  if (rc != SQLITE_ROW) return FromError(db, rc, file);
  if (mode != "wal") {
    Attempt a;
    a.reason = "cannot be switched to WAL journaling (mode " + mode + ")";
    return a;
  }
  if (!Exec(db, kSynchronous)) return FromError(db, sqlite3_extended_errcode(db), file);

  if (fresh) {
    if (!CreateSchema(db)) return FromError(db, sqlite3_extended_errcode(db), file);
    // Another copy of the game may have created it first, with its own stamp.
    if (!columnsMatch(&rc)) {
      if (rc != SQLITE_ROW) return FromError(db, rc, file);
      return Damaged("has an unexpected table layout");
    }
  }

  if (!PrepareStatements(*store)) return Damaged("has an unexpected table layout");

  KeepFilesOnClose(db, false);  // a healthy store tidies its WAL away on close
  Attempt a;
  a.verdict = Verdict::OK;
  a.store = std::move(store);
  return a;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Renames the file and its SQLite side files to "<file>.damaged-<unix seconds>".
// The side files must go with it: a stale "-wal" or "-journal" next to the
// fresh store would be replayed into it.
bool MoveAside(const fs::path& file, fs::path* moved, std::string* error) {
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  const std::string stem = PathText(file) + ".damaged-" + std::to_string(seconds);
  fs::path target = stem;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
    target = stem + "." + std::to_string(n);

  fs::rename(file, target, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  *moved = target;
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    fs::path from = WithSuffix(file, side);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, side), ec);
    if (ec) {
      *error = "moved the file but not its " + std::string(side) + " file: " + ec.message();
      return false;
    }
  }
  return true;
}

// Holds the facade's lock for one call. Error lines are written after the
// lock is released, so a log sink may call Prefs without dead-locking.
class Locked {
 public:
  Locked() : state(GetState()), lock_(state.mutex) {}
  ~Locked() {
    std::vector<std::string> lines;
    lines.swap(state.pendingErrors);
    lock_.unlock();
    for (const std::string& line : lines) Log::Error(line);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  State& state;

 private:
  std::unique_lock<std::mutex> lock_;
};

Store& Current(State& s) {
  if (!s.store) s.store = OpenMemoryStore();
  return *s.store;
}

void ReportFailure(const Store& store, std::string_view what, std::string_view key) {
  Report("Prefs: could not " + std::string(what) + " " + Quoted(key) + " in " +
             (store.file.empty() ? std::string("the in-memory store") : PathText(store.file)) +
             ": " + sqlite3_errmsg(store.db));
}

// Runs a statement that returns no rows; logs and returns false on failure.
bool Run(Store& store, sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  if (sqlite3_step(stmt) == SQLITE_DONE) return true;
  ReportFailure(store, what, key);
  return false;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& file) {
  Locked locked;
  State& s = locked.state;
  s.store.reset();
  s.opened = false;
  s.movedAside.reset();

  Attempt a = TryOpen(file);
  if (a.verdict == Verdict::DAMAGED) {
    a.store.reset();  // the connection must be closed before the file is renamed
    fs::path moved;
    std::string error;
    if (!MoveAside(file, &moved, &error)) {
      if (!moved.empty()) s.movedAside = moved;
      Report("Prefs: the settings file " + PathText(file) + " " + a.reason +
                 " and could not be moved aside (" + error + "); settings will not be saved");
      return false;
    }
    s.movedAside = moved;
    std::string reason = a.reason;
    a = TryOpen(file);
    if (a.verdict != Verdict::OK) {
      Report("Prefs: the settings file " + PathText(file) + " " + reason + "; moved it to " +
                 PathText(moved) + " but a fresh one " + a.reason +
                 "; settings will not be saved");
      return false;
    }
    Report("Prefs: the settings file " + PathText(file) + " " + reason + "; moved it to " +
               PathText(moved) + " and started with fresh settings");
  } else if (a.verdict == Verdict::FAILED) {
    Report("Prefs: the settings file " + PathText(file) + " " + a.reason +
               "; settings will not be saved");
    return false;
  }
  s.store = std::move(a.store);
  s.opened = true;
  return true;
}

void Prefs::OpenInMemory() {
  Locked locked;
  State& s = locked.state;
  s.store = OpenMemoryStore();
  s.opened = true;
  s.movedAside.reset();
}

void Prefs::Close() {
  Locked locked;
  State& s = locked.state;
  s.store.reset();
  s.opened = false;
}

bool Prefs::IsOpen() {
  Locked locked;
  State& s = locked.state;
  return s.opened;
}

std::filesystem::path Prefs::File() {
  Locked locked;
  State& s = locked.state;
  return s.store ? s.store->file : fs::path();
}

std::optional<std::filesystem::path> Prefs::LastMovedAside() {
  Locked locked;
  State& s = locked.state;
  return s.movedAside;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return defaultValue;
  StmtUse use(store.get);
  BindText(store.get, 1, key);
  int rc = sqlite3_step(store.get);
  if (rc == SQLITE_ROW && sqlite3_column_type(store.get, 0) == SQLITE_INTEGER)
    return static_cast<int32_t>(sqlite3_column_int64(store.get, 0));
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure(store, "read", key);
  return defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return;
  StmtUse use(store.put);
  BindText(store.put, 1, key);
  sqlite3_bind_int64(store.put, 2, value);
  Run(store, store.put, "save", key);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return std::string(defaultValue);
  StmtUse use(store.get);
  BindText(store.get, 1, key);
  int rc = sqlite3_step(store.get);
  if (rc == SQLITE_ROW && sqlite3_column_type(store.get, 0) == SQLITE_TEXT)
    return ColumnText(store.get, 0);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure(store, "read", key);
  return std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return;
  StmtUse use(store.put);
  BindText(store.put, 1, key);
  BindText(store.put, 2, value);
  Run(store, store.put, "save", key);
}

bool Prefs::HasKey(std::string_view key) {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return false;
  StmtUse use(store.get);
  BindText(store.get, 1, key);
  int rc = sqlite3_step(store.get);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure(store, "read", key);
  return rc == SQLITE_ROW;
}

void Prefs::DeleteKey(std::string_view key) {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return;
  StmtUse use(store.remove);
  BindText(store.remove, 1, key);
  Run(store, store.remove, "delete", key);
}

void Prefs::DeleteAll() {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db) return;
  StmtUse use(store.removeAll);
  if (sqlite3_step(store.removeAll) != SQLITE_DONE)
    Report(std::string("Prefs: could not delete all settings: ") + sqlite3_errmsg(store.db));
}

bool Prefs::Checkpoint() {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  if (!store.db || store.file.empty()) return true;
  // TRUNCATE waits (up to the busy timeout) for other connections' readers,
  // copies every frame back, syncs the main file and resets the WAL to zero
  // bytes, so nothing of the settings is left only in the WAL.
  int logFrames = -1, copied = -1;
  const int rc = sqlite3_wal_checkpoint_v2(store.db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
  if (rc == SQLITE_OK) return true;
  Report("Prefs: could not checkpoint the settings file " + PathText(store.file) + ": " + sqlite3_errmsg(store.db));
  return false;
}

std::vector<std::pair<std::string, std::string>> Prefs::Dump() {
  Locked locked;
  State& s = locked.state;
  Store& store = Current(s);
  std::vector<std::pair<std::string, std::string>> out;
  if (!store.db) return out;
  StmtUse use(store.dump);
  int rc;
  while ((rc = sqlite3_step(store.dump)) == SQLITE_ROW) {
    std::string key = ColumnText(store.dump, 0);
    if (sqlite3_column_type(store.dump, 1) == SQLITE_INTEGER)
      out.emplace_back(std::move(key), "int " + std::to_string(sqlite3_column_int64(store.dump, 1)));
    else
      out.emplace_back(std::move(key), "text " + Quoted(ColumnText(store.dump, 1)));
  }
  if (rc != SQLITE_DONE)
    Report(std::string("Prefs: could not list the settings: ") + sqlite3_errmsg(store.db));
  return out;
}

}  // namespace sph
