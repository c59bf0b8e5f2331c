#include "backends/desktop/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "backends/desktop/BrokenFile.h"

namespace desktop {

namespace {

// Written into the file's header (PRAGMA application_id), so that another program's SQLite
// database is never taken for ours: "BTEA".
constexpr std::int64_t kApplicationId = 0x42544541;
// PRAGMA user_version: the layout of the table below. A file of another layout is set aside
// rather than read wrongly.
constexpr std::int64_t kSchemaVersion = 1;
// How long a write waits for another process's write to finish: writes are single rows, so
// the wait is short unless something is badly stuck.
constexpr int kBusyMilliseconds = 5000;

// `value` has no declared type on purpose: a column with a type gets an affinity, and SQLite
// would turn the text "12" into the number 12 (NUMERIC) or the float 1 into the integer 1
// (REAL, which stores whole numbers as integers and brings -0 back as 0). Without one, each value
// stays exactly what was bound. A float that is NaN is kept as NULL, since SQLite stores NaN so.
// The check of `kind` is spelled out rather than written `kind IN (...)`: SQLite builds a
// temporary index for an IN list at every write, which doubled the cost of a write.
constexpr const char* kCreateTable =
    "CREATE TABLE preference ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'text'),"
    " value"
    ") WITHOUT ROWID";

// Whether the table has the columns the store reads and writes, as every version of its table has
// had them: the key the primary key, and the value without a declared type. A file whose table
// lacks one, made by hand or by another program under our id, cannot be read as a store.
constexpr const char* kColumnsMatch =
    "SELECT count(*) = 3 AND total(name = 'key' AND pk = 1 OR name = 'kind' AND pk = 0 OR"
    " name = 'value' AND pk = 0 AND type = '') = 3 FROM pragma_table_info('preference')";

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";

enum class Opened { Ready, Unreadable, Busy, Failed };

// Two games starting at once on a new file can each hold a read lock while asking for the write
// lock, to set up the table or to switch to the log; SQLite then fails one of them at once rather
// than wait, since waiting could never end. Opening again from the start resolves it.
constexpr int kOpenAttempts = 50;
constexpr int kOpenRetryMilliseconds = 10;

// What SQLite says when a file is not a database or its pages do not add up: the file cannot be
// read. Every other failure (locked, read-only, out of space) says nothing about the file, which
// must then be left where it is.
Opened Classify(int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Opened::Unreadable;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Opened::Busy : Opened::Failed;
}

// Runs fixed SQL of our own; never SQL with outside text in it.
int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first column of the first row of a fixed query, or the error's code.
template <class T>
std::optional<T> QueryFirst(sqlite3* db, const char* sql, int& code) {
    const SqliteStatement statement = SqliteStatement::Prepare(db, sql);
    if (!statement) {
        code = sqlite3_errcode(db);
        return std::nullopt;
    }
    SqliteStatement::Run run = statement.Start();
    code = run.Step();
    if (code != SQLITE_ROW) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>)
        return run.TextAt(0);
    else
        return run.IntegerAt(0);
}

Opened Fail(sqlite3* db, int code, std::string& why) {
    why = sqlite3_errstr(code);
    if (const char* message = sqlite3_errmsg(db); message != nullptr && why != message)
        why += std::string(": ") + message;
    return Classify(code);
}

// Creates our table in an empty database, or checks that the database holds it. It runs under
// the write lock, so that two games starting at once on a new file cannot both create it, nor
// can one take the other's half-made file for a foreign one. A database without a single table
// and without an owner's id is new (SQLite reads an empty file so: it writes a new database's
// first page only with its first transaction) and holds nothing to keep.
Opened CheckSchema(sqlite3* db, std::string& why) {
    if (const int code = Execute(db, "BEGIN IMMEDIATE"); code != SQLITE_OK) return Fail(db, code, why);
    const auto finish = [&](Opened opened) {
        const int code = Execute(db, opened == Opened::Ready ? "COMMIT" : "ROLLBACK");
        if (opened == Opened::Ready && code != SQLITE_OK) return Fail(db, code, why);
        return opened;
    };
    int code = SQLITE_OK;
    const std::optional<std::int64_t> objects =
        QueryFirst<std::int64_t>(db, "SELECT count(*) FROM sqlite_schema", code);
    if (!objects) return finish(Fail(db, code, why));
    const std::optional<std::int64_t> application =
        QueryFirst<std::int64_t>(db, "PRAGMA application_id", code);
    if (!application) return finish(Fail(db, code, why));
    const std::optional<std::int64_t> version = QueryFirst<std::int64_t>(db, "PRAGMA user_version", code);
    if (!version) return finish(Fail(db, code, why));
    if (*objects == 0 && *application == 0 && *version == 0) {
        const std::string create = std::string(kCreateTable) +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (const int created = Execute(db, create.c_str()); created != SQLITE_OK)
            return finish(Fail(db, created, why));
        return finish(Opened::Ready);
    }
    if (*application != kApplicationId) {
        why = "it is another program's database";
        return finish(Opened::Unreadable);
    }
    if (*version != kSchemaVersion) {
        why = "it is laid out for version " + std::to_string(*version) + " of the store, this game reads " +
              std::to_string(kSchemaVersion);
        return finish(Opened::Unreadable);
    }
    const std::optional<std::int64_t> tables = QueryFirst<std::int64_t>(
        db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preference'", code);
    if (!tables) return finish(Fail(db, code, why));
    if (*tables != 1) {
        why = "its table of preferences is missing";
        return finish(Opened::Unreadable);
    }
    const std::optional<std::int64_t> columns = QueryFirst<std::int64_t>(db, kColumnsMatch, code);
    if (!columns) return finish(Fail(db, code, why));
    if (*columns != 1) {
        why = "its table of preferences is not laid out as key, kind and value";
        return finish(Opened::Unreadable);
    }
    return finish(Opened::Ready);
}

// A damaged page can sit behind a sound header; the store is a handful of pages, so reading
// them all once at start costs nothing a player would notice.
Opened CheckPages(sqlite3* db, std::string& why) {
    int code = SQLITE_OK;
    const std::optional<std::string> verdict = QueryFirst<std::string>(db, "PRAGMA quick_check(1)", code);
    if (!verdict) return Fail(db, code, why);
    if (*verdict == "ok") return Opened::Ready;
    // SQLite's verdict runs over several lines; the report of it is one.
    why = "it is damaged: " + *verdict;
    std::replace(why.begin(), why.end(), '\n', ' ');
    return Opened::Unreadable;
}

// synchronous=NORMAL in WAL mode: a commit is written to the log, not synced, which keeps a
// write in tens of microseconds and still loses nothing when the process is killed, since the
// operating system holds what was written. Only a power cut could take the last commits; Save
// covers that with a checkpoint, which syncs.
Opened UseWriteAheadLog(sqlite3* db, std::string& why) {
    int code = SQLITE_OK;
    const std::optional<std::string> mode = QueryFirst<std::string>(db, "PRAGMA journal_mode = WAL", code);
    if (!mode) return Fail(db, code, why);
    if (*mode != "wal") {
        why = "the file system cannot keep a write-ahead log beside it (journal mode " + *mode + ")";
        return Opened::Failed;
    }
    if (const int set = Execute(db, "PRAGMA synchronous = NORMAL"); set != SQLITE_OK)
        return Fail(db, set, why);
    return Opened::Ready;
}

template <class Connection>
Opened ConnectOnce(const std::filesystem::path& file, Connection& db, std::string& why) {
    sqlite3* handle = nullptr;
    const int opened =
        sqlite3_open_v2(file.string().c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands out a connection even when opening fails, to carry the message; it is closed
    // with the others.
    db.reset(handle);
    if (opened != SQLITE_OK) {
        why = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(opened);
        return Opened::Failed;
    }
    sqlite3_busy_timeout(handle, kBusyMilliseconds);
    // Closing a connection checkpoints its log into the database; a file about to be set aside
    // must keep its log as it was found, for whoever looks into it.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (Opened (*step)(sqlite3*, std::string&) : {CheckSchema, CheckPages, UseWriteAheadLog})
        if (const Opened result = step(handle, why); result != Opened::Ready) return result;
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Opened::Ready;
}

template <class Connection>
Opened Connect(const std::filesystem::path& file, Connection& db, std::string& why) {
    Opened opened = ConnectOnce(file, db, why);
    for (int attempt = 1; opened == Opened::Busy && attempt < kOpenAttempts; ++attempt) {
        db.reset();
        sqlite3_sleep(kOpenRetryMilliseconds);
        opened = ConnectOnce(file, db, why);
    }
    return opened;
}

// SQLite deletes a write-ahead log that it finds beside a missing or empty database, with every
// write in it. The game never leaves one so (a new store's first page is written before its log
// exists), so such a log is a store that lost its database: set aside like any store the game
// cannot read.
bool LogWithoutDatabase(const std::filesystem::path& file, std::string& why) {
    std::error_code failed;
    std::filesystem::path log = file;
    log += "-wal";
    if (!std::filesystem::exists(std::filesystem::symlink_status(log, failed))) return false;
    const std::filesystem::file_status database = std::filesystem::status(file, failed);
    const bool missing = database.type() == std::filesystem::file_type::not_found;
    const bool empty =
        std::filesystem::is_regular_file(database) && std::filesystem::file_size(file, failed) == 0;
    if (!missing && !empty) return false;
    why = "its write-ahead log was found without the database";
    return true;
}

// A value bound as the row's kind and value. A float that is NaN is kept as NULL, which is how
// SQLite would store it anyway.
void Bind(SqliteStatement::Run& run, int value) {
    run.Text(2, kInt).Integer(3, value);
}

void Bind(SqliteStatement::Run& run, float value) {
    run.Text(2, kFloat);
    if (std::isnan(value))
        run.Null(3);
    else
        run.Real(3, static_cast<double>(value));
}

void Bind(SqliteStatement::Run& run, const std::string& value) {
    run.Text(2, kText).Text(3, value);
}

// A held change read as a value of type T: a key deleted or written with another type gives the
// default, as the file would.
template <class T>
T HeldAs(const UnwrittenPreferences::Change& held, T defaultValue) {
    const T* value = held ? std::get_if<T>(&*held) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

}  // namespace

void SqlitePreferenceStore::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::string& error) {
    Connection db;
    std::string why;
    Opened opened = LogWithoutDatabase(file, why) ? Opened::Unreadable : Connect(file, db, why);
    if (opened == Opened::Unreadable) {
        // Closed before the move, so that no connection follows the file to its new name.
        db.reset();
        std::filesystem::path aside;
        if (!BrokenFile::SetAside(file, {"-wal", "-shm"}, aside, error)) return nullptr;
        std::fprintf(stderr,
                     "bubbletea: %s could not be read (%s); it was set aside as %s and the game starts "
                     "on the defaults\n",
                     file.string().c_str(), why.c_str(), aside.string().c_str());
        opened = Connect(file, db, why);
    }
    if (opened != Opened::Ready) {
        error = file.string() + ": cannot keep the preferences there: " + why;
        return nullptr;
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, std::move(db)));
    if (!store->PrepareStatements()) {
        error = file.string() + ": cannot keep the preferences there: " + sqlite3_errmsg(store->db_.get());
        return nullptr;
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Connection db)
    : file_(std::move(file)), db_(std::move(db)), unwritten_(file_) {}

// At quit the game may not have saved since its last writes: closing makes them as durable as
// a Save does, and is the last chance for the values a full disk held back.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    Save();
    if (!unwritten_.empty()) unwritten_.Lost();
}

bool SqlitePreferenceStore::PrepareStatements() {
    sqlite3* db = db_.get();
    read_ = SqliteStatement::Prepare(db, "SELECT value FROM preference WHERE key = ?1 AND kind = ?2");
    has_ = SqliteStatement::Prepare(db, "SELECT 1 FROM preference WHERE key = ?1");
    write_ = SqliteStatement::Prepare(
        db,
        "INSERT INTO preference (key, kind, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = SqliteStatement::Prepare(db, "DELETE FROM preference WHERE key = ?1");
    all_ = SqliteStatement::Prepare(db, "SELECT key, kind, value FROM preference");
    return read_ && has_ && write_ && delete_ && all_;
}

void SqlitePreferenceStore::Complain(std::string_view what, std::string_view key) const {
    const std::string about =
        key.empty() ? std::string(what) : std::string(what) + " '" + std::string(key) + "'";
    const std::string line =
        "bubbletea: " + file_.string() + ": " + about + ": " + sqlite3_errmsg(db_.get()) + "\n";
    std::fputs(line.c_str(), stderr);
}

namespace {

// An int as the file holds it; none for a number beyond int's range, which no int the game stored
// can be: cut down to an int it would read as some other count.
std::optional<int> StoredInt(const SqliteStatement::Run& run, int column) {
    const std::int64_t value = run.IntegerAt(column);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A float as the file holds it (NaN is kept as NULL); none for a number beyond float's range,
// which no float the game stored can be, and which has no float to become. Infinity stays itself.
std::optional<float> StoredFloat(const SqliteStatement::Run& run, int column) {
    if (run.IsNull(column)) return std::numeric_limits<float>::quiet_NaN();
    const double value = run.RealAt(column);
    if (std::isfinite(value) && std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    if (const Change* held = unwritten_.Find(key)) return HeldAs(*held, defaultValue);
    SqliteStatement::Run run = read_.Start();
    run.Text(1, key).Text(2, kInt);
    const int step = run.Step();
    if (step == SQLITE_ROW) return StoredInt(run, 0).value_or(defaultValue);
    if (step != SQLITE_DONE) Complain("cannot read", key);
    return defaultValue;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (const Change* held = unwritten_.Find(key)) return HeldAs(*held, defaultValue);
    SqliteStatement::Run run = read_.Start();
    run.Text(1, key).Text(2, kFloat);
    const int step = run.Step();
    if (step == SQLITE_ROW) return StoredFloat(run, 0).value_or(defaultValue);
    if (step != SQLITE_DONE) Complain("cannot read", key);
    return defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Change* held = unwritten_.Find(key)) return HeldAs(*held, std::string(defaultValue));
    SqliteStatement::Run run = read_.Start();
    run.Text(1, key).Text(2, kText);
    const int step = run.Step();
    if (step == SQLITE_ROW) return run.TextAt(0);
    if (step != SQLITE_DONE) Complain("cannot read", key);
    return std::string(defaultValue);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (const Change* held = unwritten_.Find(key)) return held->has_value();
    SqliteStatement::Run run = has_.Start();
    run.Text(1, key);
    const int step = run.Step();
    if (step != SQLITE_ROW && step != SQLITE_DONE) Complain("cannot read", key);
    return step == SQLITE_ROW;
}

// The log grows with every commit and starts over only once a checkpoint has copied it into the
// database: on a full disk, the room the log already has is often all there is, so the first
// write that fails checkpoints and tries again. Only the first of a run: a disk that stays full
// is not made to pay for a checkpoint a write.
void SqlitePreferenceStore::Keep(std::string_view key, Change change) {
    const auto write = [&] { return Apply(key, change); };
    std::string why;
    if (WriteWithHeld(write, why)) return;
    if (unwritten_.empty() && Checkpoint(SQLITE_CHECKPOINT_PASSIVE) && WriteWithHeld(write, why)) return;
    unwritten_.Failed(key, std::move(change), why);
}

// While nothing is held, a write is one statement, committed when its step ends: the write is
// in the log before this returns.
template <class More>
bool SqlitePreferenceStore::WriteWithHeld(More more, std::string& why) {
    if (unwritten_.empty()) {
        if (more()) return true;
        why = sqlite3_errmsg(db_.get());
        return false;
    }
    if (!WriteHeld(more, why)) return false;
    unwritten_.Written();
    return true;
}

bool SqlitePreferenceStore::Checkpoint(int mode) {
    return sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePreferenceStore::Apply(std::string_view key, const Change& change) {
    if (!change) {
        SqliteStatement::Run run = delete_.Start();
        run.Text(1, key);
        return run.Step() == SQLITE_DONE;
    }
    SqliteStatement::Run run = write_.Start();
    run.Text(1, key);
    std::visit([&run](const auto& value) { Bind(run, value); }, *change);
    return run.Step() == SQLITE_DONE;
}

// One transaction: a file that holds some of the held values and not the others could pair a
// new count with an old one, as no game ever left them.
template <class More>
bool SqlitePreferenceStore::WriteHeld(More more, std::string& why) {
    sqlite3* db = db_.get();
    bool written = Execute(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    for (auto held = unwritten_.changes().begin(); written && held != unwritten_.changes().end(); ++held)
        written = Apply(held->first, held->second);
    written = written && more() && Execute(db, "COMMIT") == SQLITE_OK;
    if (written) return true;
    why = sqlite3_errmsg(db);
    // SQLite rolls a transaction back by itself after some failures (a full disk among them).
    if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
    return false;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    Keep(key, value);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    Keep(key, value);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Keep(key, std::string(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    Keep(key, std::nullopt);
}

// A full checkpoint syncs the log, copies every commit into the database file and syncs that:
// afterwards the file alone holds everything, whatever happens to the power. It waits (within
// the busy timeout) for other processes' readers rather than leave commits in the log. Values
// held go first, after a checkpoint that lets the log start over, as a failed write does.
void SqlitePreferenceStore::Save() {
    if (!unwritten_.empty()) {
        std::string why;
        Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
        WriteWithHeld([] { return true; }, why);
    }
    if (!Checkpoint(SQLITE_CHECKPOINT_FULL)) Complain("cannot save", {});
}

SqlitePreferenceStore::Values SqlitePreferenceStore::ReadAll() const {
    Values values;
    SqliteStatement::Run run = all_.Start();
    int step = SQLITE_ROW;
    while ((step = run.Step()) == SQLITE_ROW) {
        const std::string kind = run.TextAt(1);
        Value value;
        if (kind == kInt) {
            const std::optional<int> stored = StoredInt(run, 2);
            if (!stored) continue;
            value = *stored;
        } else if (kind == kFloat) {
            const std::optional<float> stored = StoredFloat(run, 2);
            if (!stored) continue;
            value = *stored;
        } else {
            value = run.TextAt(2);
        }
        values.emplace(run.TextAt(0), std::move(value));
    }
    if (step != SQLITE_DONE) Complain("cannot read", "every key");
    for (const auto& [key, held] : unwritten_.changes()) {
        if (held)
            values.insert_or_assign(key, *held);
        else
            values.erase(key);
    }
    return values;
}

}  // namespace desktop
