/*
 * Drives the Prefs store against real files in a scratch folder, closing and reopening it to stand
 * for a new run of the game. Bare SQLite connections play other programs that damage, lock or read
 * the same file. A damaged file is expected to move aside and make room for a fresh store, whereas
 * a locked or read-only one stays in place and Open fails. A forked writer is killed again and
 * again to check that writes which returned are kept. The store is shared by the whole process, so
 * the order of Open and Close matters throughout. The last tests cover where the data folder lies
 * and how it is created.
 */
#include "platform/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sph {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives an empty string, not an error.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// SQLite's side file of `file`: "-wal", "-shm" or "-journal".
fs::path SideFile(const fs::path& file, const char* suffix) {
  // Appending with += extends the file name itself, where / would start a new path component.
  fs::path out = file;
  out += suffix;
  return out;
}

std::string RandomBytes(size_t n, uint32_t seed) {
  // The standard fixes this generator's output, so a seed gives the same garbage in each run.
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Runs SQL on a file through bare SQLite, the way another program would.
void ExecOn(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion leaves only this helper; a caller that must stop has to ask HasFatalFailure.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

size_t ErrorCount(const LogCapture& logs) {
  size_t n = 0;
  for (const LogLine& l : logs.Lines()) n += l.level == LogLevel::Error;
  return n;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Begins from a closed store, whatever ran before in this process.
    Prefs::Close();
    std::string tmpl = (fs::temp_directory_path() / "sphaera-prefs-XXXXXX").string();
    // mkdtemp writes the final name over the six X's in place, so it needs the string's own
    // writable buffer.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = PrefsFileIn(dir_);
  }
  void TearDown() override {
    // The store lets go of its files before the folder is removed. The error_code form below keeps
    // a failed clean-up from throwing.
    Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Closes and opens the store file again, as a new run of the game would.
  void Restart() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file_));
  }

  std::vector<fs::path> MovedFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      // A moved -wal or -shm file carries the same prefix and is left out, so one damaged store
      // counts once.
      if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        out.push_back(e.path());
    }
    // Directory order is unspecified, so the list is sorted to make it comparable.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_TRUE(Prefs::IsOpen());
  EXPECT_EQ(Prefs::File(), file_);
  Prefs::SetInt("LEVEL", 3);
  Prefs::SetInt("GOLD", 120);
  Prefs::SetString("shop_1", "0,2");

  Restart();
  EXPECT_EQ(Prefs::GetInt("LEVEL", 1), 3);
  EXPECT_EQ(Prefs::GetInt("GOLD"), 120);
  EXPECT_EQ(Prefs::GetString("shop_1"), "0,2");
  EXPECT_FALSE(Prefs::LastMovedAside());
}

TEST_F(PrefsTest, WithoutOpenTheStoreIsInMemoryAndCloseForgetsIt) {
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_TRUE(Prefs::File().empty());
  // Nothing was opened, so this write goes to a store in memory.
  Prefs::SetInt("GOLD", 50);
  EXPECT_EQ(Prefs::GetInt("GOLD"), 50);
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("GOLD"));

  Prefs::SetInt("GOLD", 7);
  // Starts empty: the 7 written just before does not carry over.
  Prefs::OpenInMemory();
  EXPECT_TRUE(Prefs::IsOpen());
  EXPECT_FALSE(Prefs::HasKey("GOLD"));
  EXPECT_TRUE(fs::is_empty(dir_));
}

// One key after a sequence of writes, read back with int default -7 and text
// default "d", in the open store and again after a restart.
struct TypingCase {
  const char* name;
  std::function<void()> writes;
  int32_t asInt;
  const char* asText;
  bool has;
};

TEST_F(PrefsTest, AKeyHoldsOneTypeAndReadsOfTheOtherTypeGiveTheDefault) {
  const std::vector<TypingCase> cases = {
      {"absent", [] {}, -7, "d", false},
      {"int", [] { Prefs::SetInt("k", 5); }, 5, "d", true},
      {"text", [] { Prefs::SetString("k", "abc"); }, -7, "abc", true},
      {"digits stay text", [] { Prefs::SetString("k", "123"); }, -7, "123", true},
      {"empty text is present", [] { Prefs::SetString("k", ""); }, -7, "", true},
      {"zero is present", [] { Prefs::SetInt("k", 0); }, 0, "d", true},
      {"int min", [] { Prefs::SetInt("k", INT32_MIN); }, INT32_MIN, "d", true},
      {"int max", [] { Prefs::SetInt("k", INT32_MAX); }, INT32_MAX, "d", true},
      {"text replaces int", [] { Prefs::SetInt("k", 5); Prefs::SetString("k", "x"); }, -7, "x", true},
      {"int replaces text", [] { Prefs::SetString("k", "x"); Prefs::SetInt("k", 9); }, 9, "d", true},
      {"last write wins", [] { Prefs::SetInt("k", 1); Prefs::SetInt("k", 2); }, 2, "d", true},
      {"deleted", [] { Prefs::SetInt("k", 5); Prefs::DeleteKey("k"); }, -7, "d", false},
      {"deleting an absent key", [] { Prefs::DeleteKey("k"); }, -7, "d", false},
      {"other key untouched", [] { Prefs::SetInt("k2", 5); Prefs::DeleteKey("k2"); }, -7, "d", false},
  };
  ASSERT_TRUE(Prefs::Open(file_));
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one file and one key, so each begins from an empty store.
    Prefs::DeleteAll();
    c.writes();
    // The restart at the end of the first pass makes the second one read from the file. The
    // restart after the second leaves the store open for the next case.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "before restart" : "after restart");
      // No case writes -7 or "d", so a default cannot be mistaken for a stored value.
      EXPECT_EQ(Prefs::GetInt("k", -7), c.asInt);
      EXPECT_EQ(Prefs::GetString("k", "d"), c.asText);
      EXPECT_EQ(Prefs::HasKey("k"), c.has);
      Restart();
    }
  }
}

TEST_F(PrefsTest, DeleteAllEmptiesTheFile) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("LEVEL", 4);
  Prefs::SetString("shop_2", "0");
  Prefs::DeleteAll();
  Restart();
  EXPECT_TRUE(Prefs::Dump().empty());
  Prefs::SetInt("LEVEL", 1);  // the store is still usable
  EXPECT_EQ(Prefs::GetInt("LEVEL"), 1);
}

TEST_F(PrefsTest, KeysAndValuesThatLookLikeSqlRoundTrip) {
  // The explicit length of 10 keeps the NUL and the letters after it; built from the bare literal,
  // that key would end after "nul".
  const std::vector<std::string> keys = {
      "'; DROP TABLE prefs; --",
      "\"); DELETE FROM prefs; --",
      "key' OR '1'='1",
      "a\"b'c`d",
      "%s%n?1:key@x$y",
      std::string("nul\0inside", 10),
      "",
      "tab\there\nnewline",
      "\xce\xa3\xcf\x86\xce\xb1\xe2\x9a\xbd",  // UTF-8
      "shop_1",
  };
  ASSERT_TRUE(Prefs::Open(file_));
  // Even positions hold text and odd ones integers, such as -99 for key 1, so both kinds of write
  // meet awkward keys.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i % 2 == 0)
      Prefs::SetString(keys[i], keys[i] + "; SELECT * FROM prefs; '");
    else
      Prefs::SetInt(keys[i], static_cast<int32_t>(i) - 100);
  }
  Restart();
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Prefs::HasKey(keys[i]));
    if (i % 2 == 0)
      EXPECT_EQ(Prefs::GetString(keys[i]), keys[i] + "; SELECT * FROM prefs; '");
    else
      EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int32_t>(i) - 100);
  }
  EXPECT_FALSE(Prefs::HasKey("nul"));  // the key is not cut at its NUL
  EXPECT_EQ(Prefs::Dump().size(), keys.size());

  // Taken as a plain key this matches no row. Pasted into the SQL it would match them all, and the
  // count below would fall to 0.
  Prefs::DeleteKey("' OR 1=1; --");
  EXPECT_EQ(Prefs::Dump().size(), keys.size());
}

TEST_F(PrefsTest, DumpListsEveryKeySortedWithTypeAndValue) {
  Prefs::OpenInMemory();
  Prefs::SetString("shop_1", "0,3");
  Prefs::SetInt("LEVEL", 12);
  Prefs::SetInt("GOLD", -5);
  Prefs::SetString("GIFT", "say \"hi\"\\\n");
  Prefs::SetString("SHOP_ITEMS", "");
  // Order is by byte value, so capitals come before small letters and shop_1 is last. Text is
  // quoted and escaped, which keeps a value with a line break on one line.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"GIFT", "text \"say \\\"hi\\\"\\\\\\n\""},
      {"GOLD", "int -5"},
      {"LEVEL", "int 12"},
      {"SHOP_ITEMS", "text \"\""},
      {"shop_1", "text \"0,3\""},
  };
  EXPECT_EQ(Prefs::Dump(), expected);
}

// A bad store file, made by `make`, and the fragment the error line must name.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* reason;
};

TEST_F(PrefsTest, ADamagedFileIsMovedAsideWithOneErrorAndAFreshStoreStarts) {
  const std::vector<DamageCase> cases = {
      {"garbage bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(3 * 4096, 1)); },
       "is not a database"},
      {"garbage with a wal file",
       [](const fs::path& f) {
         // The main file is already beyond use, so the -wal beside it must not change the outcome.
         WriteBytes(f, RandomBytes(4096, 2));
         fs::path wal = f;
         wal += "-wal";
         WriteBytes(wal, RandomBytes(8192, 3));
       },
       "is not a database"},
      {"text file", [](const fs::path& f) { WriteBytes(f, "LEVEL=3\nGOLD=120\n"); },
       "is not a database"},
      {"pages overwritten",
       [](const fs::path& f) {
         // Lets the store build a sound file first, so that the overwritten pages are its only
         // defect.
         ASSERT_TRUE(Prefs::Open(f));
         for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(60, 'v'));
         Prefs::Close();  // checkpoints everything into the main file
         std::string bytes = ReadBytes(f);
         // Makes sure there are several pages behind the first to overwrite.
         ASSERT_GT(bytes.size(), 3u * 4096);
         // The first 4096 bytes stay as they were, so the file still opens as a database with the
         // right stamps and the damage shows only further in.
         std::string junk = RandomBytes(bytes.size() - 4096, 4);
         bytes.replace(4096, junk.size(), junk);
         WriteBytes(f, bytes);
       },
       "damaged"},
      {"another program's database",
       [](const fs::path& f) { ExecOn(f, "CREATE TABLE scores (name TEXT, points INT);"
                                         "INSERT INTO scores VALUES ('ann', 3);"); },
       "not a Sphaera settings file"},
      {"a newer layout",
       [](const fs::path& f) {
         ASSERT_TRUE(Prefs::Open(f));
         Prefs::SetInt("LEVEL", 9);
         // Closed first, so that the bare connection below has the file to itself when it changes
         // the stamp.
         Prefs::Close();
         ExecOn(f, "PRAGMA user_version = 2;");
       },
       "layout 2"},
      {"our stamp on another table",
       [](const fs::path& f) { ExecOn(f, "CREATE TABLE prefs (k TEXT, v TEXT);"
                                         "PRAGMA application_id = 1397770322;"
                                         "PRAGMA user_version = 1;"); },
       "unexpected table layout"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears the file moved aside by the previous case, so exactly one is expected below.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    c.make(file_);
    // An assertion that fails inside make only ends the lambda; without this check the case would
    // go on with a half-made file.
    if (HasFatalFailure()) return;
    // Taken before Open, to show that examining and moving the file changes none of its bytes.
    const std::string original = ReadBytes(file_);

    // Starts after make, so lines logged while preparing the file are not counted.
    LogCapture logs;
    ASSERT_TRUE(Prefs::Open(file_));
    ASSERT_TRUE(Prefs::LastMovedAside());
    const fs::path moved = *Prefs::LastMovedAside();
    EXPECT_EQ(moved.parent_path(), dir_);
    EXPECT_TRUE(moved.filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) << moved;
    EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file's bytes differ";
    EXPECT_EQ(MovedFiles(), std::vector<fs::path>{moved});

    // Fatal on purpose, since Lines()[0] is read below.
    ASSERT_EQ(ErrorCount(logs), 1u);
    EXPECT_EQ(logs.Lines().size(), 1u);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, file_.string()));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, moved.string()));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, c.reason)) << logs.Lines()[0].text;
    // SQLite's messages may span several lines, but the report has to stay a single one.
    EXPECT_EQ(logs.Lines()[0].text.find('\n'), std::string::npos) << logs.Lines()[0].text;

    EXPECT_TRUE(Prefs::Dump().empty());
    Prefs::SetInt("LEVEL", 2);
    // The second open finds the fresh, healthy file: nothing is moved, LastMovedAside is empty
    // again and the error count stays at one.
    Restart();
    EXPECT_FALSE(Prefs::LastMovedAside());
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 2);
    EXPECT_EQ(ErrorCount(logs), 1u);
    // The next case deletes the files in the folder, so the store must not hold them open.
    Prefs::Close();
  }
}

TEST_F(PrefsTest, TheWalFileMovesWithTheDamagedFile) {
  WriteBytes(file_, RandomBytes(4096, 5));
  fs::path wal = file_;
  wal += "-wal";
  const std::string walBytes = RandomBytes(8192, 6);
  // A -wal file can hold committed writes that are not in the main file yet. Left behind, it would
  // also lie beside the fresh store under the name SQLite looks for.
  WriteBytes(wal, walBytes);
  ASSERT_TRUE(Prefs::Open(file_));
  ASSERT_TRUE(Prefs::LastMovedAside());
  fs::path movedWal = *Prefs::LastMovedAside();
  // The moved pair keeps matching names, so SQLite can still find the one from the other.
  movedWal += "-wal";
  EXPECT_TRUE(ReadBytes(movedWal) == walBytes) << "the moved -wal file's bytes differ";
}

TEST_F(PrefsTest, ALogSinkMayUsePrefsWhileAnErrorIsReported) {
  WriteBytes(file_, RandomBytes(4096, 9));
  int seen = -1;
  // The sink calls back into Prefs while Open is still running. If Open logged while holding a
  // lock that GetInt needs, this would hang. The fresh store has no LEVEL, so the default 1
  // replaces the -1.
  const int sink = Log::AddSink([&](const LogLine&) { seen = Prefs::GetInt("LEVEL", 1); });
  EXPECT_TRUE(Prefs::Open(file_));
  // The sink holds a reference to the local seen and must not outlive this test.
  Log::RemoveSink(sink);
  EXPECT_EQ(seen, 1);
}

TEST_F(PrefsTest, TwoDamagesInOneSecondKeepBothFiles) {
  const std::string first = RandomBytes(2000, 7), second = RandomBytes(2000, 8);
  WriteBytes(file_, first);
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::Close();
  WriteBytes(file_, second);
  // The name used for the first file may be taken already, so this move needs another one instead
  // of overwriting it.
  ASSERT_TRUE(Prefs::Open(file_));
  const std::vector<fs::path> moved = MovedFiles();
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
  // Both lists are sorted because the order of the moved names need not be the order of the
  // damage.
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(contents == expected) << "the moved files' bytes differ";
}

TEST_F(PrefsTest, AnEmptyFileIsANewStoreNotDamage) {
  WriteBytes(file_, "");
  LogCapture logs;
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_FALSE(Prefs::LastMovedAside());
  EXPECT_EQ(ErrorCount(logs), 0u);
  Prefs::SetInt("GOLD", 1);
  Restart();
  EXPECT_EQ(Prefs::GetInt("GOLD"), 1);
}

// Refuses the layout stamp (setting user_version) on every connection opened
// while it is installed: a deterministic fault in the middle of the schema's
// creation, where a kill would almost never land.
static int DenyLayoutStamp(void*, int action, const char* arg1, const char* arg2, const char*, const char*) {
  const bool stamping = action == SQLITE_PRAGMA && arg1 && std::string_view(arg1) == "user_version" && arg2;
  return stamping ? SQLITE_DENY : SQLITE_OK;
}
// Has the shape of an SQLite extension entry point, which SQLite calls for each new connection
// once it is registered.
static int InstallDenyLayoutStamp(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_set_authorizer(db, DenyLayoutStamp, nullptr);
  return SQLITE_OK;
}
using AutoExtension = void (*)();

TEST_F(PrefsTest, ASchemaCutShortLeavesAFileTheNextOpenTakesAsNew) {
  // sqlite3_auto_extension takes a function without parameters, though SQLite calls it with the
  // three above, hence the cast.
  const auto install = reinterpret_cast<AutoExtension>(&InstallDenyLayoutStamp);
  ASSERT_EQ(sqlite3_auto_extension(install), SQLITE_OK);
  {
    // The inner scope ends this capture before the second open, whose log must be free of errors.
    LogCapture logs;
    EXPECT_FALSE(Prefs::Open(file_));
    EXPECT_EQ(ErrorCount(logs), 1u);
  }
  // The registration holds for the whole process; left in place it would refuse the next open too,
  // and those of later tests.
  sqlite3_cancel_auto_extension(install);
  // Without a file left behind, the second open would prove nothing about a schema cut short.
  ASSERT_TRUE(fs::exists(file_));

  // The table and the application stamp went with the refused layout stamp,
  // so the file reads as new: nothing is moved aside, no error, values keep.
  LogCapture logs;
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_FALSE(Prefs::LastMovedAside());
  EXPECT_TRUE(MovedFiles().empty());
  EXPECT_EQ(ErrorCount(logs), 0u);
  Prefs::SetInt("GOLD", 5);
  Restart();
  EXPECT_EQ(Prefs::GetInt("GOLD"), 5);
}

// The integer under `key` as the main file alone holds it (a copy without
// its WAL); nothing when the key, or the table itself, is not there yet.
std::optional<int64_t> MainFileInt(const fs::path& file, const fs::path& scratch, const char* key) {
  // A -wal left from an earlier copy would be taken as belonging to the new one.
  fs::remove(SideFile(scratch, "-wal"));
  fs::copy_file(file, scratch, fs::copy_options::overwrite_existing);
  sqlite3* db = nullptr;
  std::optional<int64_t> out;
  if (sqlite3_open(scratch.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    // Preparing fails while the table does not exist. stmt then stays null, which sqlite3_finalize
    // accepts, and the result stays empty.
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  // SQLite usually hands out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return out;
}

// Writes a setting of its own when the app goes to the background.
struct SavesOnPause : Component {
  void OnApplicationPause(bool paused) override {
    if (paused) Prefs::SetInt("LEVEL", 7);
  }
};

TEST_F(PrefsTest, GoingToTheBackgroundLeavesEverySettingInTheMainFile) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("GOLD", 300);
  const fs::path copy = dir_ / "main-only.sqlite3";
  // Small writes stay in the WAL until a checkpoint.
  EXPECT_FALSE(MainFileInt(file_, copy, "GOLD"));

  Engine engine;
  CreateObject("saver")->AddComponent<SavesOnPause>();
  // One frame takes the new component through its start before the pause reaches it.
  engine.Frame(0.02);
  LogCapture logs;
  // The handlers have to run before the checkpoint. The other way round, the 7 that SavesOnPause
  // writes would still be in the WAL only and the check on LEVEL would fail.
  engine.SetApplicationPaused(true);
  EXPECT_EQ(MainFileInt(file_, copy, "GOLD"), 300);
  EXPECT_EQ(MainFileInt(file_, copy, "LEVEL"), 7) << "what the pause handlers wrote is settled too";
  // A length of zero shows that the WAL was truncated, not just copied into the main file.
  EXPECT_EQ(fs::file_size(SideFile(file_, "-wal")), 0u);
  EXPECT_EQ(ErrorCount(logs), 0u);

  engine.SetApplicationPaused(false);
  Prefs::SetInt("GOLD", 310);  // the store goes on as before
  EXPECT_EQ(Prefs::GetInt("GOLD"), 310);
  Restart();
  EXPECT_EQ(Prefs::GetInt("GOLD"), 310);
}

TEST_F(PrefsTest, ACheckpointBlockedByAnotherReaderSaysSo) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("GOLD", 300);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // A plain BEGIN takes no lock; the SELECT after it starts the read. The transaction stays open
  // after exec returns and keeps its view of the WAL, so a full checkpoint cannot finish.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture logs;
  EXPECT_FALSE(Prefs::Checkpoint());
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "checkpoint"));
  // Ends the reader's hold, so the same checkpoint goes through below and no value is lost by the
  // failed attempt.
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(Prefs::Checkpoint());
  EXPECT_EQ(Prefs::GetInt("GOLD"), 300);

  Prefs::OpenInMemory();
  EXPECT_TRUE(Prefs::Checkpoint()) << "nothing to settle in memory";
}

TEST_F(PrefsTest, AMissingFolderFailsOpenAndTheGameRunsFromMemory) {
  const fs::path file = dir_ / "no-such-folder" / "prefs.sqlite3";
  LogCapture logs;
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_EQ(ErrorCount(logs), 1u);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, file.string()));
  EXPECT_FALSE(Prefs::IsOpen());
  // Open does not create folders; EnsureDir, tested further down, does that.
  EXPECT_FALSE(fs::exists(file.parent_path()));
  // After the failed open, settings still work for this run from memory.
  Prefs::SetInt("LEVEL", 2);
  EXPECT_EQ(Prefs::GetInt("LEVEL"), 2);
}

TEST_F(PrefsTest, AFileLockedByAnotherProgramIsLeftAlone) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("GOLD", 300);
  // Closing the last connection settles the WAL, so the bytes read next are those of a file at
  // rest.
  Prefs::Close();
  const std::string before = ReadBytes(file_);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still admits readers. The exclusive locking mode shuts out
  // other connections altogether, so the store cannot even read the file.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                "INSERT INTO prefs VALUES ('other', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  LogCapture logs;
  EXPECT_FALSE(Prefs::Open(file_));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "in use"));
  // A busy file is not a damaged one: moving it would pull it from under the program that is using
  // it.
  EXPECT_FALSE(Prefs::LastMovedAside());
  EXPECT_TRUE(MovedFiles().empty());
  // The inserted row is dropped, so the main file should match the bytes taken earlier.
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(ReadBytes(file_) == before) << "the locked file was changed";
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_EQ(Prefs::GetInt("GOLD"), 300);
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAside) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("GOLD", 300);
  Prefs::Close();
  // With no permissions left the contents cannot be examined. Moving the file is still possible,
  // as a rename needs write access to the folder, not to the file.
  ASSERT_EQ(chmod(file_.c_str(), 0), 0);
  ASSERT_TRUE(Prefs::Open(file_));
  ASSERT_TRUE(Prefs::LastMovedAside());
  EXPECT_TRUE(Prefs::Dump().empty());
  chmod(Prefs::LastMovedAside()->c_str(), 0600);
}

TEST_F(PrefsTest, AReadOnlyFileIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("GOLD", 300);
  Prefs::Close();
  // The contents are readable and sound, so there is no reason to move them. Open fails because
  // nothing could be saved.
  ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
  LogCapture logs;
  EXPECT_FALSE(Prefs::Open(file_));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "read-only"));
  EXPECT_TRUE(MovedFiles().empty());
  ASSERT_EQ(chmod(file_.c_str(), 0644), 0);
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_EQ(Prefs::GetInt("GOLD"), 300);
}

// The writer of the kill test, in a forked child: no test machinery here, and
// the child leaves with _exit so nothing of the parent's state runs twice.
// After each SetInt has returned it reports the value on the pipe.
[[noreturn]] void RunWriter(const fs::path& file, int fd, int writes) {
  // The exit codes 3 and 4 tell a failed open from a failed report in the parent's message.
  if (!Prefs::Open(file)) _exit(3);
  for (int i = 0; i < writes; ++i) {
    Prefs::SetInt("k" + std::to_string(i), i);
    // A write this small to a pipe is not split, so a kill leaves no half number. A kill between
    // SetInt and this line leaves one value stored but not reported.
    if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
  Prefs::Close();
  _exit(0);
}

bool ReadInt(int fd, int* value) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(value);
  // One read may bring only part of the number, so it goes on until all bytes are there. It starts
  // over after a signal and gives false on an error or once the pipe is closed and empty.
  while (got < sizeof *value) {
    ssize_t n = read(fd, bytes + got, sizeof *value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST_F(PrefsTest, AKilledWriterLosesNoWriteThatReturnedAndLeavesAHealthyFile) {
  // 30 kills in CI; scripts/soak raises the count through SPHAERA_PREFS_KILL_RUNS.
  int kRuns = 30;
  // Text that is not a number reads as 0 and is raised to one run.
  if (const char* n = std::getenv("SPHAERA_PREFS_KILL_RUNS")) kRuns = std::max(1, std::atoi(n));
  constexpr int kWrites = 5000;
  uint32_t seed = std::random_device{}();
  if (const char* s = std::getenv("SPHAERA_PREFS_KILL_SEED")) seed = std::strtoul(s, nullptr, 10);
  // A failure prints the seed, which can be set in the environment to draw the same kill points
  // again; the exact timing still varies.
  SCOPED_TRACE("SPHAERA_PREFS_KILL_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  // Counts runs in which the kill came before the last report; of 30 runs at least 20 must do so.
  int killedWhileWriting = 0;

  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path folder = dir_ / ("run" + std::to_string(run));
    fs::create_directory(folder);
    const fs::path file = PrefsFileIn(folder);
    // Every fifth run is killed almost at once, while the file is being created.
    const int killAfter = run % 5 == 0 ? std::uniform_int_distribution<int>(0, 2)(rng)
                                       : std::uniform_int_distribution<int>(0, kWrites + 200)(rng);
    // A wait of up to 300 microseconds moves the kill to different points inside the following
    // writes, not just after a report.
    const int spinMicros = std::uniform_int_distribution<int>(0, 300)(rng);

    Prefs::Close();  // no SQLite connection may cross the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(file, fds[1], kWrites);
    }
    // The parent must give up its own writing end, or ReadInt would wait for ever once the writer
    // is dead.
    close(fds[1]);

    int last = -1, value = 0;
    bool inOrder = true;
    // last + 1 is the number of reports so far. With killAfter at 0 none is awaited; above 5000
    // the writer finishes and the closed pipe ends the loop.
    while (last + 1 < killAfter && ReadInt(fds[0], &value)) {
      inOrder = inOrder && value == last + 1;
      last = value;
    }
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(spinMicros);
    while (std::chrono::steady_clock::now() < spinUntil) {
    }
    // A writer that has already finished is not yet waited for, so its process id cannot belong to
    // another process.
    kill(pid, SIGKILL);
    // These values were stored before they were reported, so they count among those that must be
    // found in the file.
    while (ReadInt(fds[0], &value)) {  // reports written before the kill
      inOrder = inOrder && value == last + 1;
      last = value;
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Ending with code 0 is fine too: the writer was done before the signal came.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "writer exited with " << WEXITSTATUS(status);
    ASSERT_TRUE(inOrder);
    killedWhileWriting += WIFSIGNALED(status) && last + 1 < kWrites;

    LogCapture logs;
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_FALSE(Prefs::LastMovedAside());
    EXPECT_EQ(ErrorCount(logs), 0u);
    for (int i = 0; i <= last; ++i) {
      // Each key holds its own number and -1 is never written, so a lost write and a wrong value
      // both show.
      if (Prefs::GetInt("k" + std::to_string(i), -1) != i) {
        ADD_FAILURE() << "k" << i << " lost; the writer had reported up to " << last;
        break;
      }
    }
    // Only the one write in flight at the kill may have landed beyond that.
    const int32_t inFlight = Prefs::GetInt("k" + std::to_string(last + 1), last + 1);
    // The default equals the value the writer would have stored, so both an absent key and a
    // finished write pass; only a wrong value fails.
    EXPECT_EQ(inFlight, last + 1);
    EXPECT_FALSE(Prefs::HasKey("k" + std::to_string(last + 2)));
    // Closed before the next run forks.
    Prefs::Close();
  }
  // Most kills must land while the writer is busy, or the test proves little.
  EXPECT_GE(killedWhileWriting, kRuns * 2 / 3);
}

TEST(DataDirTest, DefaultFollowsXdgThenHome) {
  struct Env {
    const char* name;
    std::string saved;
    // Tells a variable that was unset from one that was empty, so that each is put back as it was.
    bool had;
  };
  std::vector<Env> env = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
  for (Env& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v, e.had = true;

  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/data/xdg/sphaera"));
  // An empty value counts as unset, so HOME decides.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/ann/.local/share/sphaera"));
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // ignored, as the XDG rules say
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/ann/.local/share/sphaera"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), fs::path("/home/ann/.local/share/sphaera"));
  EXPECT_EQ(PrefsFileIn("/home/ann/.local/share/sphaera"),
            fs::path("/home/ann/.local/share/sphaera/prefs.sqlite3"));

  // Other tests in this process read the same environment, so the old state is restored, by
  // unsetting what was not there before.
  for (Env& e : env) e.had ? (void)setenv(e.name, e.saved.c_str(), 1) : (void)unsetenv(e.name);
}

TEST(DataDirTest, EnsureDirCreatesNestedFoldersAndReportsAFileInTheWay) {
  std::string tmpl = (fs::temp_directory_path() / "sphaera-datadir-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl;
  std::string error;
  EXPECT_TRUE(EnsureDir(root / "a" / "b", &error)) << error;
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_TRUE(EnsureDir(root / "a" / "b", &error)) << error;  // already there

  WriteBytes(root / "file", "x");
  // A plain file cannot serve as the folder; the call fails and its message names the path.
  EXPECT_FALSE(EnsureDir(root / "file", &error));
  EXPECT_NE(error.find((root / "file").string()), std::string::npos) << error;
  EXPECT_FALSE(EnsureDir("", &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(root);
}

}  // namespace
}  // namespace sph
