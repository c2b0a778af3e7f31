/*
 * Keeps typed values in a hash map that answers reads, and hands each real change to the storage
 * writer as a job. Opening loads the file's rows into the map; after that reads never touch the
 * database, and a setter first compares with the map, then submits a job, then updates the map. A
 * null database pointer is the one sign of memory-only mode: setters skip the job and still change
 * the map. The process-wide accessor at the end opens one such store on first use and keeps it
 * until it is closed.
 */
#include "platform/storage/preference_store.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/detail/preference_database.h"
#include "platform/storage/storage_writer.h"

namespace platform {
namespace {

using Type = PreferenceEntry::Type;

// `type` says which of the three value fields counts. The setters reset the other two, because
// for_each_entry passes all three on and a leftover from an earlier type would show there.
struct Value {
    Type type = Type::integer;
    std::int32_t int_value = 0;
    float float_value = 0.0f;
    std::string string_value;
};

// Transparent, so a lookup by std::string_view neither copies the key nor allocates.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// get_string returns a reference, so a miss needs an object that outlives the call; a temporary
// would dangle.
const std::string empty_string;

class CachedPreferenceStore final : public PreferenceStore {
public:
    CachedPreferenceStore(std::unique_ptr<detail::PreferenceDatabase> database,
                          std::vector<detail::StoredPreference> rows)
        : database_(std::move(database)) {
        values_.reserve(rows.size());
        for (detail::StoredPreference& row : rows) {
            // Should two rows carry the same key, the later one wins.
            values_.insert_or_assign(std::move(row.key), Value{row.type, row.int_value, row.float_value,
                                                               std::move(row.string_value)});
        }
    }

    ~CachedPreferenceStore() override {
        // Jobs carry a raw pointer to the database. This runs in the destructor body, before the
        // members are destroyed, so the pointer still names a live object during the call.
        if (database_) forget_storage_jobs_of(database_.get());
    }
    CachedPreferenceStore(const CachedPreferenceStore&) = delete;
    CachedPreferenceStore& operator=(const CachedPreferenceStore&) = delete;

    std::int32_t get_int(std::string_view key) const override {
        const Value* value = find(key, Type::integer);
        return value != nullptr ? value->int_value : 0;
    }

    float get_float(std::string_view key) const override {
        const Value* value = find(key, Type::real);
        return value != nullptr ? value->float_value : 0.0f;
    }

    const std::string& get_string(std::string_view key) const override {
        const Value* value = find(key, Type::text);
        return value != nullptr ? value->string_value : empty_string;
    }

    void set_int(std::string_view key, std::int32_t value) override {
        // Equal means same type and same value. Setting 0 on an absent key, or on one holding the
        // float 0.0, finds no integer here and goes on to write, although get_int already read 0
        // before; afterwards has_key is true and the type is integer.
        if (const Value* current = find(key, Type::integer);
            current != nullptr && current->int_value == value)
            return;
        if (database_)
            submit(StorageJob::Kind::preference_int, key,
                   [value](StorageJob& job) { job.int_value = value; });
        Value& slot = slot_for(key);
        slot.type = Type::integer;
        slot.int_value = value;
        slot.float_value = 0.0f;
        slot.string_value.clear();
    }

    void set_float(std::string_view key, float value) override {
        // Compared bit for bit: rewriting the same NaN is no change, while 0.0 and -0.0 are kept apart.
        if (const Value* current = find(key, Type::real);
            current != nullptr &&
            std::bit_cast<std::uint32_t>(current->float_value) == std::bit_cast<std::uint32_t>(value)) {
            return;
        }
        if (database_)
            submit(StorageJob::Kind::preference_float, key,
                   [value](StorageJob& job) { job.float_value = value; });
        Value& slot = slot_for(key);
        slot.type = Type::real;
        slot.int_value = 0;
        slot.float_value = value;
        slot.string_value.clear();
    }

    void set_string(std::string_view key, std::string_view value) override {
        if (const Value* current = find(key, Type::text);
            current != nullptr && current->string_value == value)
            return;
        // The job takes its own copy of the text before the slot changes, so a `value` that views
        // this slot is still intact when it is copied.
        if (database_)
            submit(StorageJob::Kind::preference_string, key,
                   [value](StorageJob& job) { job.text.assign(value); });
        Value& slot = slot_for(key);
        // `value` may view this very slot's string; assign copes with that, so it comes before the rest.
        slot.string_value.assign(value);
        slot.type = Type::text;
        slot.int_value = 0;
        slot.float_value = 0.0f;
    }

    void delete_key(std::string_view key) override {
        const auto found = values_.find(key);
        if (found == values_.end()) return;
        // Submitted before the erase: `key` may view the entry's own key, which the erase frees.
        // An absent key has already returned, so it costs no job.
        if (database_) submit(StorageJob::Kind::preference_erase, key, [](StorageJob&) {});
        values_.erase(found);
    }

    bool has_key(std::string_view key) const override { return values_.find(key) != values_.end(); }

    void for_each_entry(const std::function<void(const PreferenceEntry&)>& visit) const override {
        std::vector<const ValueMap::value_type*> ordered;
        ordered.reserve(values_.size());
        // Pointers to the entries are sorted, not copies. They and the views given to `visit`
        // point into the map, so deleting an entry from inside `visit` would leave them dangling.
        for (const ValueMap::value_type& entry : values_)
            ordered.push_back(&entry);
        // Byte order, the same order SQLite's default collation gives the keys in the file.
        std::sort(ordered.begin(), ordered.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
        for (const ValueMap::value_type* entry : ordered) {
            const Value& value = entry->second;
            visit(PreferenceEntry{entry->first, value.type, value.int_value, value.float_value,
                                  value.string_value});
        }
    }

    std::uint64_t write_count() const override {
        if (!database_) return 0;
        // Jobs still waiting are not in the counter yet, so the flush has to come before the read.
        flush_storage();
        return database_->statements();
    }

private:
    // `fill` runs before this returns, so a callback may capture a view of the caller's text as
    // long as it copies it into the job. The key is copied here for the same reason: the job can
    // outlive the caller's string.
    template <class Fill>
    void submit(StorageJob::Kind kind, std::string_view key, Fill fill) {
        StorageJob job;
        job.kind = kind;
        job.database = database_.get();
        job.key.assign(key);
        fill(job);
        submit_storage_job(std::move(job));
    }

    // Null both for an absent key and for one holding another type, which is how the getters come
    // to read a mismatch as zero or empty. Use has_key to ask about presence alone.
    const Value* find(std::string_view key, Type type) const {
        const auto found = values_.find(key);
        return found != values_.end() && found->second.type == type ? &found->second : nullptr;
    }

    // A new slot starts as integer 0, so the caller must set the type and every value field. The
    // reference survives later inserts, since unordered_map does not move its elements when it
    // rehashes.
    Value& slot_for(std::string_view key) {
        const auto found = values_.find(key);
        if (found != values_.end()) return found->second;
        return values_.emplace(std::string(key), Value{}).first->second;
    }

    // Null when no file can be written: the store then lives in memory for this run.
    std::unique_ptr<detail::PreferenceDatabase> database_;
    ValueMap values_;
};

// Returned by reference so that opening and closing act on the same pointer.
std::unique_ptr<PreferenceStore>& process_store() {
    // The writer is made first, so that at exit it outlives the store's last flush.
    static const bool writer_made_first = flush_storage();
    static_cast<void>(writer_made_first);
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file, Access access) {
    std::vector<detail::StoredPreference> rows;
    // Stays null for read-only access, which is what keeps later setters away from the file.
    std::unique_ptr<detail::PreferenceDatabase> database;
    if (access == Access::read_write) {
        database = detail::PreferenceDatabase::open(file, rows);
    } else if (std::string problem; !detail::PreferenceDatabase::read_only(file, rows, problem)) {
        log_warning("preferences: " + quoted_for_log(file.string(), 1024) + " cannot be read (" + problem +
                    "); it is left as it is");
    }
    return std::make_unique<CachedPreferenceStore>(std::move(database), std::move(rows));
}

PreferenceStore& preferences() {
    std::unique_ptr<PreferenceStore>& store = process_store();
    if (!store) {
        // Access is decided once per opening; a change in the folder's state is noticed only after
        // close_preferences.
        const PreferenceStore::Access access = data_folder_read_only() ? PreferenceStore::Access::read_only
                                                                       : PreferenceStore::Access::read_write;
        store = PreferenceStore::open(data_folder() / "preferences.sqlite3", access);
    }
    return *store;
}

void close_preferences() {
    // Does nothing to a store that was never opened. Otherwise the store's destructor runs here,
    // and the null pointer left behind makes the next preferences() call open again.
    process_store().reset();
}

}  // namespace platform
