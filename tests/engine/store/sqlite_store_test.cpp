// SqliteStore: what it keeps across runs, how it fails, and what it does with a bad file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"
#include "temp_dir.h"

namespace {

using engine::KvType;
using engine::SqliteStore;
namespace fs = std::filesystem;

// Public: the bad-file table below builds its files through a reference to the fixture.
class SqliteStoreTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }

    std::unique_ptr<SqliteStore> Open() {
        auto store = SqliteStore::Open(path_);
        EXPECT_NE(store, nullptr) << RecentLog();
        return store;
    }

    // Runs SQL on the file through a connection of its own (another "process" view of the file).
    void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Fills a store with enough keys for several pages, then overwrites the root page of one
    // b-tree ("kv" or its key index) with junk.
    void DamageRootPage(const std::string& tree) {
        {
            auto store = SqliteStore::Open(path_);
            ASSERT_TRUE(store);
            for (int i = 0; i < 300; ++i)
                ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(100, 'v')));
        }
        ASSERT_FALSE(fs::exists(path_ + "-wal"));  // checkpointed on close
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name=?1", -1, &query, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(query, 1, tree.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        int page = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        sqlite3_close(db);
        ASSERT_GT(page, 1);

        constexpr std::size_t kPageSize = 4096;  // SQLite's default
        std::string bytes = store_test::ReadBytes(path_);
        ASSERT_GE(bytes.size(), page * kPageSize);
        std::fill(bytes.begin() + (page - 1) * kPageSize, bytes.begin() + page * kPageSize, '\x55');
        store_test::WriteBytes(path_, bytes);
    }

    static std::string RecentLog() {
        std::string text;
        for (const auto& line : engine::Log::Recent(20)) text += line.text + "\n";
        return text;
    }

    bool LogHas(engine::LogLevel level, const std::string& text) {
        for (const auto& line : engine::Log::Recent(100)) {
            if (line.level == level && line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> FilesInDir() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    store_test::TempDir dir_;
    std::string path_ = dir_ / "prefs.db";
};

TEST_F(SqliteStoreTest, ValuesSurviveReopen) {
    const std::string bigString(100000, 'z');
    const std::string withNul("a\0b", 3);
    {
        auto store = Open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("min", INT_MIN));
        ASSERT_TRUE(store->SetInt("max", INT_MAX));
        ASSERT_TRUE(store->SetFloat("tenth", 0.1f));
        ASSERT_TRUE(store->SetFloat("negzero", -0.0f));
        ASSERT_TRUE(store->SetFloat("inf", INFINITY));
        ASSERT_TRUE(store->SetFloat("nan", NAN));
        ASSERT_TRUE(store->SetFloat("tiny", FLT_TRUE_MIN));
        ASSERT_TRUE(store->SetString("town", "橡树谷 Oak Glen"));
        ASSERT_TRUE(store->SetString("empty", ""));
        ASSERT_TRUE(store->SetString("nul", withNul));
        ASSERT_TRUE(store->SetString("big", bigString));
        ASSERT_TRUE(store->SetString("it's'; DROP TABLE kv;--", "quoted"));
        ASSERT_TRUE(store->SetInt("", 42));
        ASSERT_TRUE(store->SetInt("gone", 1));
        ASSERT_TRUE(store->DeleteKey("gone"));
        ASSERT_TRUE(store->SetString("retyped", "text"));
        ASSERT_TRUE(store->SetFloat("retyped", 3.0f));
    }
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("negzero", 1.0f), 0.0f);
    EXPECT_EQ(store->GetFloat("inf"), INFINITY);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->TypeOf("nan"), KvType::Float);
    EXPECT_EQ(store->GetFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(store->GetString("town"), "橡树谷 Oak Glen");
    EXPECT_EQ(store->TypeOf("empty"), KvType::String);
    EXPECT_EQ(store->GetString("empty", "def"), "");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("big"), bigString);
    EXPECT_EQ(store->GetString("it's'; DROP TABLE kv;--"), "quoted");
    EXPECT_EQ(store->GetInt(""), 42);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->TypeOf("retyped"), KvType::Float);
    EXPECT_EQ(store->GetFloat("retyped"), 3.0f);
    EXPECT_EQ(store->Keys().size(), 14u);

    ASSERT_TRUE(store->DeleteAll());
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(SqliteStoreTest, FileIsInWalMode) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("coins", 200));
    // Header bytes 18 and 19 are 2 for a database in write-ahead-log mode.
    std::string header = store_test::ReadBytes(path_).substr(0, 20);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_TRUE(fs::exists(path_ + "-wal"));
}

// A write the file refuses leaves the cache and the file as they were, and says so in the log.
TEST_F(SqliteStoreTest, FailedWriteChangesNothing) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("name", "Oak Glen"));
    ASSERT_TRUE(store->SetInt("coins", 200));

    Exec(
        "CREATE TRIGGER no_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    EXPECT_FALSE(store->SetInt("name", 5));
    EXPECT_FALSE(store->SetInt("coins", 999));
    EXPECT_FALSE(store->SetFloat("new", 1.0f));
    EXPECT_FALSE(store->DeleteKey("coins"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "refused"));

    auto check = [](const SqliteStore& s) {
        EXPECT_EQ(s.TypeOf("name"), KvType::String);
        EXPECT_EQ(s.GetString("name"), "Oak Glen");
        EXPECT_EQ(s.GetInt("coins"), 200);
        EXPECT_FALSE(s.HasKey("new"));
        EXPECT_EQ(s.Keys().size(), 2u);
    };
    check(*store);

    Exec("DROP TRIGGER no_insert; DROP TRIGGER no_update; DROP TRIGGER no_delete;");
    ASSERT_TRUE(store->SetInt("coins", 250));  // the store recovers once the file accepts writes
    ASSERT_TRUE(store->SetInt("coins", 200));
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    check(*store);
}

// Bad files of every kind: each is moved aside byte for byte, and a fresh store takes its place.
TEST_F(SqliteStoreTest, UnusableFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(SqliteStoreTest&)> make;
    };
    const Case cases[] = {
        {"garbage",
         [](SqliteStoreTest& t) {
             std::string bytes(4096, 'G');
             bytes += "not a database";
             store_test::WriteBytes(t.path_, bytes);
         }},
        {"garbage with log files",
         [](SqliteStoreTest& t) {
             store_test::WriteBytes(t.path_, std::string(8192, '\x7f'));
             store_test::WriteBytes(t.path_ + "-wal", "wal bytes");
             store_test::WriteBytes(t.path_ + "-shm", std::string(32768, 's'));
         }},
        {"foreign database",
         [](SqliteStoreTest& t) {
             t.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"old layout",
         [](SqliteStoreTest& t) {
             t.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version=1;");
         }},
        {"unknown version",
         [](SqliteStoreTest& t) {
             t.Exec(
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval "
                 "REAL, "
                 "sval TEXT); PRAGMA user_version=7;");
         }},
        // A table page is hit by loading; an index page only by the integrity check.
        {"damaged table page", [](SqliteStoreTest& t) { t.DamageRootPage("kv"); }},
        {"damaged index page", [](SqliteStoreTest& t) { t.DamageRootPage("sqlite_autoindex_kv_1"); }},
        {"directory in the way", [](SqliteStoreTest& t) { fs::create_directory(t.path_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.path());
        fs::create_directory(dir_.path());
        engine::Log::Clear();

        c.make(*this);
        std::map<std::string, std::string> before;  // suffix -> bytes
        // The -shm file is only SQLite's index of the -wal file, rebuilt whenever the log is read:
        // it is moved along but its bytes may change.
        const bool hadShm = fs::exists(path_ + "-shm");
        for (const char* suffix : {"", "-wal"}) {
            if (fs::is_regular_file(path_ + suffix)) before[suffix] = store_test::ReadBytes(path_ + suffix);
        }

        auto store = SqliteStore::Open(path_);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Keys().empty());
        EXPECT_TRUE(LogHas(engine::LogLevel::Warning, "not a usable store"));

        std::string aside;
        for (const std::string& name : FilesInDir()) {
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                aside = dir_ / name;
        }
        ASSERT_FALSE(aside.empty());
        for (const auto& [suffix, bytes] : before) {
            EXPECT_TRUE(store_test::ReadBytes(aside + suffix) == bytes) << "prefs.db" << suffix << " changed";
        }
        if (hadShm) {
            EXPECT_TRUE(fs::exists(aside + "-shm"));
        }

        // The fresh store is a working one, across a reopen too.
        ASSERT_TRUE(store->SetInt("coins", 200));
        store.reset();
        store = SqliteStore::Open(path_);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("coins"), 200);
        EXPECT_FALSE(LogHas(engine::LogLevel::Error, "prefs"));
    }
}

TEST_F(SqliteStoreTest, EmptyFileIsAFreshStoreNotACorruptOne) {
    store_test::WriteBytes(path_, "");
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"prefs.db", "prefs.db-shm", "prefs.db-wal"}));
    EXPECT_FALSE(LogHas(engine::LogLevel::Warning, "prefs"));
}

TEST_F(SqliteStoreTest, TwoBadFilesInOneSecondBothKept) {
    for (int round = 0; round < 2; ++round) {
        store_test::WriteBytes(path_, std::string(4096, char('A' + round)));
        ASSERT_TRUE(SqliteStore::Open(path_));
    }
    int asides = 0;
    for (const std::string& name : FilesInDir()) asides += name.rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 2);
}

TEST_F(SqliteStoreTest, MissingFolderFailsWithoutAStore) {
    EXPECT_EQ(SqliteStore::Open(dir_ / "no/such/folder/prefs.db"), nullptr);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "cannot open"));
}

// A child process writes keys one by one and reports each write the store acknowledged; it is
// killed at an arbitrary moment. Every acknowledged write must be in the file afterwards.
std::string AckKey(int i) {
    std::string key = "k";  // appended rather than "k" + ...: GCC 12 warns falsely on the latter
    key += std::to_string(i);
    return key;
}

TEST_F(SqliteStoreTest, AcknowledgedWritesSurviveSigkill) {
    constexpr int kWrites = 1000000;  // far more than it gets through before the kill
    constexpr int kAcksBeforeKill = 400;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto store = SqliteStore::Open(path_);
        if (!store) _exit(2);
        for (std::int32_t i = 0; i < kWrites; ++i) {
            bool ok = store->SetInt(AckKey(i), i * 3 + 1) && store->SetString("last", std::to_string(i));
            if (!ok) _exit(3);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    close(fds[1]);

    std::int32_t maxAck = -1;
    int acks = 0;
    bool killed = false;
    std::string pending;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child is gone and every ack it sent has been read
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(std::int32_t)) {
            std::int32_t index;
            std::memcpy(&index, pending.data(), sizeof index);
            pending.erase(0, sizeof index);
            ASSERT_EQ(index, maxAck + 1);
            maxAck = index;
            ++acks;
        }
        if (!killed && acks >= kAcksBeforeKill) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(maxAck, kAcksBeforeKill - 1);

    auto store = Open();
    ASSERT_TRUE(store);
    for (std::int32_t i = 0; i <= maxAck; ++i) {
        ASSERT_EQ(store->GetInt(AckKey(i), -1), i * 3 + 1) << "acknowledged write " << i << " lost";
    }
    EXPECT_GE(std::stoi(store->GetString("last", "-1")), maxAck);
    EXPECT_FALSE(LogHas(engine::LogLevel::Warning, "prefs"));
}

}  // namespace
