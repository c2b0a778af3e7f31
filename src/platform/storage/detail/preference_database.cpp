#include "platform/storage/detail/preference_database.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/log/log.h"
#include "platform/log/log_text.h"

namespace platform::detail {
namespace {

// These numbers are stored in the file: never renumber them.
constexpr int stored_integer = 0;
constexpr int stored_real = 1;
constexpr int stored_text = 2;

// `value` has no declared type on purpose: SQLite then keeps each value exactly as bound (integer,
// real or text) instead of converting it to a column affinity.
constexpr const char* create_schema =
    "CREATE TABLE IF NOT EXISTS preference ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* primary_key_columns =
    "SELECT group_concat(name) FROM pragma_table_info('preference') WHERE pk > 0";
constexpr const char* select_all = "SELECT key, type, value FROM preference";
constexpr const char* upsert_row = "INSERT OR REPLACE INTO preference (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* delete_row = "DELETE FROM preference WHERE key = ?1";

// A second process (another copy of the game on the same folder) may hold the lock while it commits,
// which takes milliseconds; a lock held longer than this is not waited out at start-up (the open then
// falls back to reading only, or to memory only, and the file is left alone).
constexpr int busy_timeout_ms = 500;
// Writes run on the storage writer thread, which retries a failed one later: waiting long there would
// only hold up the writes queued behind it.
constexpr int write_busy_timeout_ms = 100;

// Side files that belong to the database and must travel with it when it is moved aside: SQLite would
// delete a log it finds next to a fresh, empty file, or replay it into that file.
constexpr const char* side_suffixes[] = {"-wal", "-shm", "-journal"};

struct OpenFailure {
    int code = SQLITE_OK;
    std::string problem;
};

struct SkippedRows {
    int count = 0;
    std::string first_key;
};

// Owns the handles while an open is attempted; released to the database object on success.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close(db);
        upsert = nullptr;
        remove = nullptr;
        db = nullptr;
    }
};

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool path_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Something that is certainly not a store (a folder, say) sits where the store should be.
bool is_not_a_file(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// A URI for SQLite's query parameters; the characters a URI gives a meaning are escaped.
std::string file_uri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789abcdef";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Bad contents, as opposed to a bad moment (locked, disk full, out of memory, permissions, too many
// open files): only a file whose bytes were read and found unusable is moved aside. A file SQLite
// cannot open (CANTOPEN, which EACCES and EMFILE produce) may be perfectly good and is left where it
// is for the next run; so is anything else.
bool is_fault_of_the_file(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return true;
        default:
            return false;
    }
}

// SQLite's integrity report spans several lines; the log gets exactly one.
std::string one_line(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

OpenFailure failure_of(sqlite3* db, int code, std::string_view during) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, std::string(during) + ": " + message};
}

std::optional<OpenFailure> exec(sqlite3* db, const char* sql, std::string_view during) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failure_of(db, code, during);
    return std::nullopt;
}

// Runs a statement that yields one text cell; the cell (or "" for no row / NULL) goes to `cell`.
std::optional<OpenFailure> query_text(sqlite3* db, const char* sql, std::string_view during,
                                      std::string& cell) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return failure_of(db, code, during);
    code = sqlite3_step(statement);
    cell.clear();
    if (code == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0)) {
            cell.assign(reinterpret_cast<const char*>(text),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        code = SQLITE_DONE;
    }
    std::optional<OpenFailure> failure;
    if (code != SQLITE_DONE) failure = failure_of(db, code, during);
    sqlite3_finalize(statement);
    return failure;
}

// One row into `row`; false for a row this build does not understand (it is left in the file).
bool decode_row(sqlite3_stmt* statement, StoredPreference& row) {
    const unsigned char* key = sqlite3_column_text(statement, 0);
    row.key.assign(key != nullptr ? reinterpret_cast<const char*>(key) : "",
                   static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    const int value_type = sqlite3_column_type(statement, 2);
    switch (sqlite3_column_int(statement, 1)) {
        case stored_integer: {
            if (value_type != SQLITE_INTEGER) return false;
            const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return false;
            }
            row.type = PreferenceEntry::Type::integer;
            row.int_value = static_cast<std::int32_t>(value);
            return true;
        }
        case stored_real:
            // SQLite stores a NaN as NULL, so NULL reads back as NaN.
            if (value_type != SQLITE_FLOAT && value_type != SQLITE_NULL) return false;
            row.type = PreferenceEntry::Type::real;
            row.float_value = value_type == SQLITE_NULL
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(statement, 2));
            return true;
        case stored_text: {
            if (value_type != SQLITE_TEXT) return false;
            const unsigned char* text = sqlite3_column_text(statement, 2);
            row.type = PreferenceEntry::Type::text;
            row.string_value.assign(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
            return true;
        }
        default:
            return false;
    }
}

std::optional<OpenFailure> load_rows(sqlite3* db, std::vector<StoredPreference>& rows, SkippedRows& skipped) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, select_all, -1, &statement, nullptr);
    if (code != SQLITE_OK) return failure_of(db, code, "reading the table");
    StoredPreference row;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (decode_row(statement, row)) {
            rows.push_back(std::move(row));
            row = StoredPreference{};
        } else if (skipped.count++ == 0) {
            skipped.first_key = row.key;
        }
    }
    std::optional<OpenFailure> failure;
    if (code != SQLITE_DONE) failure = failure_of(db, code, "reading the table");
    sqlite3_finalize(statement);
    return failure;
}

std::optional<OpenFailure> prepare_writes(Connection& connection) {
    int code = sqlite3_prepare_v3(connection.db, upsert_row, -1, SQLITE_PREPARE_PERSISTENT,
                                  &connection.upsert, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v3(connection.db, delete_row, -1, SQLITE_PREPARE_PERSISTENT,
                                  &connection.remove, nullptr);
    }
    if (code != SQLITE_OK) {
        return failure_of(connection.db, code, "the preference table has an unknown layout");
    }
    return std::nullopt;
}

// Everything that could find the file bad only reads it, so a file that is moved aside is kept exactly
// as it was found; the first write (the journal mode, or the table of a new file) comes after.
std::optional<OpenFailure> try_open(const std::filesystem::path& file, Connection& connection,
                                    std::vector<StoredPreference>& rows, SkippedRows& skipped) {
    int code =
        sqlite3_open_v2(file.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return failure_of(connection.db, code, "open");
    sqlite3_extended_result_codes(connection.db, 1);
    sqlite3_busy_timeout(connection.db, busy_timeout_ms);
    // Closing checkpoints the log into the file and deletes it; a file being given up must not change.
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    if (auto failure = query_text(connection.db, "PRAGMA quick_check(1)", "integrity check", check)) {
        return failure;
    }
    if (check != "ok") return OpenFailure{SQLITE_CORRUPT, "integrity check: " + check};

    std::string tables;
    if (auto failure =
            query_text(connection.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'preference'",
                       "reading the schema", tables)) {
        return failure;
    }
    const bool existing = tables != "0";
    if (existing) {
        std::string key_columns;
        if (auto failure = query_text(connection.db, primary_key_columns, "reading the table", key_columns)) {
            return failure;
        }
        if (key_columns != "key") {
            return OpenFailure{SQLITE_SCHEMA, "the preference table has an unknown layout"};
        }
        if (auto failure = prepare_writes(connection)) return failure;
        if (auto failure = load_rows(connection.db, rows, skipped)) return failure;
    }

    // Write-ahead log with a full sync: each committed write costs one flush of the log, and a kill
    // or a power cut at any moment keeps every write that returned. Where the file system cannot
    // share memory SQLite keeps the rollback journal instead, which FULL makes just as durable.
    std::string mode;
    if (auto failure = query_text(connection.db, "PRAGMA journal_mode=WAL", "journal mode", mode)) {
        return failure;
    }
    if (auto failure = exec(connection.db, "PRAGMA synchronous=FULL", "synchronous mode")) return failure;
    if (!existing) {
        if (auto failure = exec(connection.db, create_schema, "creating the table")) return failure;
        if (auto failure = prepare_writes(connection)) return failure;
    }
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(connection.db, write_busy_timeout_ms);
    return std::nullopt;
}

// Renames the file and its side files to the first free "<file>.corrupt-<n>"; earlier ones are kept.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, std::string& problem) {
    constexpr int max_kept = 1000;
    for (int n = 1; n <= max_kept; ++n) {
        const std::filesystem::path aside = with_suffix(file, ".corrupt-" + std::to_string(n));
        bool taken = path_exists(aside);
        for (const char* suffix : side_suffixes) {
            taken = taken || path_exists(with_suffix(aside, suffix));
        }
        if (taken) continue;

        std::error_code error;
        std::filesystem::rename(file, aside, error);
        if (error) {
            problem = error.message();
            return std::nullopt;
        }
        for (const char* suffix : side_suffixes) {
            const std::filesystem::path side = with_suffix(file, suffix);
            if (!path_exists(side)) continue;
            std::filesystem::rename(side, with_suffix(aside, suffix), error);
            if (error) {
                problem = "moving " + quoted_for_log(side.string(), 1024) + ": " + error.message();
                return std::nullopt;
            }
        }
        return aside;
    }
    problem = "too many earlier copies are kept already";
    return std::nullopt;
}

constexpr const char* memory_only = "values are kept in memory only for this run";

// Reads the rows through a connection that writes nothing; `query` picks how (mode=ro reads a
// write-ahead log beside the file; immutable=1 works where even the log's index cannot be made).
std::optional<OpenFailure> read_rows(const std::filesystem::path& file, const char* query,
                                     std::vector<StoredPreference>& rows) {
    Connection connection;
    const std::string uri = file_uri(file, query);
    int code = sqlite3_open_v2(uri.c_str(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) return failure_of(connection.db, code, "open for reading");
    sqlite3_extended_result_codes(connection.db, 1);
    sqlite3_busy_timeout(connection.db, busy_timeout_ms);
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string tables;
    if (auto failure =
            query_text(connection.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'preference'",
                       "reading the schema", tables)) {
        return failure;
    }
    if (tables == "0") return std::nullopt;
    SkippedRows skipped;
    return load_rows(connection.db, rows, skipped);
}

}  // namespace

bool PreferenceDatabase::read_only(const std::filesystem::path& file, std::vector<StoredPreference>& rows,
                                   std::string& problem) {
    if (!path_exists(file)) return true;
    const std::size_t first_row = rows.size();
    std::optional<OpenFailure> failure = read_rows(file, "mode=ro", rows);
    // Only where the log's index cannot be made (a read-only folder) is the file read as immutable:
    // that ignores locks, so it must never be tried on a file some writer is busy with.
    if (failure && ((failure->code & 0xff) == SQLITE_CANTOPEN || (failure->code & 0xff) == SQLITE_READONLY)) {
        rows.resize(first_row);
        failure = read_rows(file, "immutable=1", rows);
    }
    if (!failure) return true;
    rows.resize(first_row);
    problem = one_line(failure->problem);
    return false;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::open(const std::filesystem::path& file,
                                                             std::vector<StoredPreference>& rows) {
    const std::size_t first_row = rows.size();
    Connection connection;
    SkippedRows skipped;
    std::optional<OpenFailure> failure = try_open(file, connection, rows, skipped);
    std::string recovery;

    if (failure) {
        connection.close();
        rows.resize(first_row);
        skipped = SkippedRows{};
        const std::string shown = quoted_for_log(file.string(), 1024);
        const std::string head =
            "preferences: " + shown + " cannot be used (" + one_line(failure->problem) + ")";
        const bool bad_contents = is_fault_of_the_file(failure->code) || is_not_a_file(file);
        if (!path_exists(file) && !bad_contents) {
            log_warning(head + "; " + memory_only);
            return nullptr;
        }
        if (!bad_contents) {
            // Intact as far as anyone knows: never moved, never written over. Show what it holds.
            std::string read_problem;
            if (read_only(file, rows, read_problem)) {
                log_warning("preferences: " + shown + " cannot be written (" + one_line(failure->problem) +
                            "); the stored values are shown, but progress will not be kept this run");
            } else {
                log_warning("preferences: " + shown + " cannot be read (" + one_line(failure->problem) +
                            "); it is left as it is and the scene's values are used; " + memory_only);
            }
            return nullptr;
        }
        std::string move_problem;
        const std::optional<std::filesystem::path> aside = move_aside(file, move_problem);
        if (!aside) {
            log_warning(head + " and cannot be moved aside (" + move_problem + "); " + memory_only);
            return nullptr;
        }
        recovery = head + "; kept as " + aside->string();
        if (std::optional<OpenFailure> fresh = try_open(file, connection, rows, skipped)) {
            connection.close();
            rows.resize(first_row);
            log_warning(recovery + "; a fresh store cannot be made either (" + one_line(fresh->problem) +
                        "); " + memory_only);
            return nullptr;
        }
        log_warning(recovery + "; started a fresh store");
    }
    if (skipped.count > 0) {
        log_warning("preferences: " + quoted_for_log(file.string(), 1024) + ": ignored " +
                    std::to_string(skipped.count) + " entries of an unknown form (the first under key " +
                    quoted_for_log(skipped.first_key) + "); they stay in the file until written again");
    }

    std::unique_ptr<PreferenceDatabase> database(
        new PreferenceDatabase(file, connection.db, connection.upsert, connection.remove));
    connection.db = nullptr;
    connection.upsert = nullptr;
    connection.remove = nullptr;
    return database;
}

PreferenceDatabase::PreferenceDatabase(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert,
                                       sqlite3_stmt* remove)
    : file_(std::move(file)), db_(db), upsert_(upsert), remove_(remove) {}

PreferenceDatabase::~PreferenceDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
}

namespace {

// A view's data() may be null when it is empty; SQLite would then bind NULL instead of "" (and the
// empty key, the money balance, would fail its NOT NULL).
const char* text_of(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

int bind_key(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text64(statement, 1, text_of(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

bool PreferenceDatabase::write_int(std::string_view key, std::int32_t value, std::string& failure) {
    if (bind_key(upsert_, key) != SQLITE_OK || sqlite3_bind_int(upsert_, 2, stored_integer) != SQLITE_OK ||
        sqlite3_bind_int(upsert_, 3, value) != SQLITE_OK) {
        return run(nullptr, key, "write", failure);
    }
    return run(upsert_, key, "write", failure);
}

bool PreferenceDatabase::write_float(std::string_view key, float value, std::string& failure) {
    const int bound =
        std::isnan(value) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, value);
    if (bind_key(upsert_, key) != SQLITE_OK || sqlite3_bind_int(upsert_, 2, stored_real) != SQLITE_OK ||
        bound != SQLITE_OK) {
        return run(nullptr, key, "write", failure);
    }
    return run(upsert_, key, "write", failure);
}

bool PreferenceDatabase::write_string(std::string_view key, std::string_view value, std::string& failure) {
    if (bind_key(upsert_, key) != SQLITE_OK || sqlite3_bind_int(upsert_, 2, stored_text) != SQLITE_OK ||
        sqlite3_bind_text64(upsert_, 3, text_of(value), value.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK) {
        return run(nullptr, key, "write", failure);
    }
    return run(upsert_, key, "write", failure);
}

bool PreferenceDatabase::erase(std::string_view key, std::string& failure) {
    if (bind_key(remove_, key) != SQLITE_OK) return run(nullptr, key, "delete", failure);
    return run(remove_, key, "delete", failure);
}

// Steps a bound statement (null when binding already failed), then resets and unbinds both statements
// so no pointer into the caller's strings outlives the call.
bool PreferenceDatabase::run(sqlite3_stmt* statement, std::string_view key, const char* what,
                             std::string& failure) {
    const int code = statement != nullptr ? sqlite3_step(statement) : sqlite3_errcode(db_);
    const bool done = statement != nullptr && code == SQLITE_DONE;
    const std::string problem = done ? std::string() : std::string(sqlite3_errmsg(db_));
    for (sqlite3_stmt* each : {upsert_, remove_}) {
        sqlite3_reset(each);
        sqlite3_clear_bindings(each);
    }
    if (done) {
        failure.clear();
        statements_.fetch_add(1);
        return true;
    }
    failure = "preferences: " + quoted_for_log(file_.string(), 1024) + ": " + what + " of key " +
              quoted_for_log(key) + " failed (" + problem + "); the value is kept in memory";
    return false;
}

}  // namespace platform::detail
