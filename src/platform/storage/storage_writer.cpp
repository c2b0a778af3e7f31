/*
 * Runs storage jobs one at a time on a background thread, which the first submission starts.
 * Callers push onto a queue under one mutex; the thread pops a job, releases the mutex for the
 * disk work, then takes it back to record the result. Failures move to a second list that is
 * retried after a success, when a timer expires, on a flush and at shutdown. Two condition
 * variables split the signalling: one wakes the thread, the other tells flushing callers that it
 * has gone idle. Fork handlers hold the mutex across a fork and reset the child's copy.
 */
#include "platform/storage/storage_writer.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/detail/preference_database.h"
#include "platform/storage/game_files.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto retry_interval = std::chrono::seconds(1);

// Preference kinds are deliberately not compared: an erase of a key replaces a failing int write
// of that same key. Databases match by pointer, so equal keys in two databases stay separate
// targets.
bool same_target(const StorageJob& a, const StorageJob& b) {
    const bool a_file = a.kind == StorageJob::Kind::file;
    const bool b_file = b.kind == StorageJob::Kind::file;
    if (a_file != b_file) return false;
    return a_file ? a.path == b.path : a.database == b.database && a.key == b.key;
}

std::string target_of(const StorageJob& job) {
    if (job.kind == StorageJob::Kind::file) return quoted_for_log(job.path.string(), 1024);
    return "preference " + quoted_for_log(job.key);
}

// Called without the mutex, on the writer thread, so a job's database has to stay alive until its
// jobs are done or dropped.
bool execute(const StorageJob& job, std::string& failure) {
    switch (job.kind) {
        case StorageJob::Kind::preference_int:
            return job.database->write_int(job.key, job.int_value, failure);
        case StorageJob::Kind::preference_float:
            return job.database->write_float(job.key, job.float_value, failure);
        case StorageJob::Kind::preference_string:
            return job.database->write_string(job.key, job.text, failure);
        case StorageJob::Kind::preference_erase:
            return job.database->erase(job.key, failure);
        case StorageJob::Kind::file:
            return write_file_atomic(job.path, job.bytes, failure);
    }
    return false;
}

class Writer {
public:
    Writer() {
        ::pthread_atfork(&Writer::before_fork, &Writer::after_fork_parent, &Writer::after_fork_child);
    }

    ~Writer() {
        {
            // Setting the flag under the mutex means the thread cannot miss it between checking
            // `stop_` and going to sleep.
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_ && thread_->joinable()) thread_->join();
    }

    void submit(StorageJob job) {
        {
            const std::lock_guard lock(mutex_);
            start_if_needed();
            // The newer value replaces a failing one: it is the one to keep trying.
            for (auto it = failed_.begin(); it != failed_.end(); ++it) {
                if (same_target(*it, job)) {
                    // Carrying the mark over keeps a second failure of this target out of the log
                    // and lets its eventual success be reported.
                    job.earlier_attempt_failed = true;
                    failed_.erase(it);
                    break;
                }
            }
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Two waits: the first lets the queue drain, the second covers one extra round for whatever
    // failed. With no thread started there is nothing to wait for.
    bool flush() {
        std::unique_lock lock(mutex_);
        if (!thread_) return failed_.empty();
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        if (failed_.empty()) return true;
        retry_requested_ = true;
        wake_.notify_one();
        // `retry_requested_` is cleared only after the retry round ends, so this cannot return
        // before the round has run.
        idle_.wait(lock, [this] { return !retry_requested_ && queue_.empty() && !busy_; });
        return failed_.empty();
    }

    // The lists are searched from oldest to newest and a later match overrides an earlier one:
    // with version 2 being written and version 3 queued, version 3 is returned. The bytes are
    // copied under the mutex, since the job may be moved or destroyed once it is released.
    bool pending_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
        const std::lock_guard lock(mutex_);
        const StorageJob* newest = nullptr;
        for (const StorageJob& job : failed_) {
            if (job.kind == StorageJob::Kind::file && job.path == path) newest = &job;
        }
        for (const StorageJob* job : in_progress_) {
            if (job->kind == StorageJob::Kind::file && job->path == path) newest = job;
        }
        for (const StorageJob& job : queue_) {
            if (job.kind == StorageJob::Kind::file && job.path == path) newest = &job;
        }
        if (newest == nullptr) return false;
        bytes = newest->bytes;
        return true;
    }

    // The flush comes first so that no queued or running job still uses the database. The caller
    // must submit nothing more for it from here on.
    void forget(const detail::PreferenceDatabase* database) {
        flush();
        const std::lock_guard lock(mutex_);
        std::erase_if(failed_, [database](const StorageJob& job) { return job.database == database; });
    }

private:
    static Writer* instance;

    // Holding the mutex through the fork means the child copies the lists in a consistent state,
    // not halfway through a change.
    static void before_fork() {
        if (instance != nullptr) instance->mutex_.lock();
    }
    static void after_fork_parent() {
        if (instance != nullptr) instance->mutex_.unlock();
    }
    // The child has no writer thread and must not redo the parent's writes: it starts empty, and a
    // new thread starts at its first write.
    static void after_fork_child() {
        if (instance == nullptr) return;
        Writer& writer = *instance;
        // Destroying a joinable std::thread terminates the process, so the handle is released
        // instead of reset.
        static_cast<void>(writer.thread_.release());  // the thread is the parent's; never joined here
        writer.queue_.clear();
        writer.failed_.clear();
        // These pointers refer to jobs held by the parent's writer thread, which does not run in
        // the child.
        writer.in_progress_.clear();
        writer.busy_ = false;
        writer.retry_requested_ = false;
        // The condition variables still count the parent's waiting thread, which does not exist here,
        // and a wake-up could go to it: fresh ones, the old ones left as they are.
        new (&writer.wake_) std::condition_variable();
        new (&writer.idle_) std::condition_variable();
        writer.mutex_.unlock();
    }

    // Call with the mutex held: the new thread then blocks at its first lock until the submitted
    // job is in the queue.
    void start_if_needed() {
        if (thread_) return;
        instance = this;
        thread_ = std::make_unique<std::thread>([this] { run(); });
    }

    // The order of the checks matters: queued jobs go first, then due retries, and `stop_` last,
    // so shutdown drains the queue and gives failures one final try. Every wake-up re-checks
    // everything, which makes spurious ones harmless.
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            if (!queue_.empty()) {
                StorageJob job = std::move(queue_.front());
                queue_.pop_front();
                const bool ok = attempt(lock, job);
                if (ok && !failed_.empty()) retry_failed(lock);
                idle_.notify_all();
                continue;
            }
            if (retry_requested_ || (!failed_.empty() && Clock::now() >= next_retry_)) {
                retry_failed(lock);
                retry_requested_ = false;
                idle_.notify_all();
                continue;
            }
            if (stop_) {
                if (!failed_.empty()) retry_failed(lock);
                return;
            }
            if (failed_.empty()) {
                wake_.wait(lock);
            } else {
                wake_.wait_until(lock, next_retry_);
            }
        }
    }

    // Runs one write with the lock released; a failure is kept for a retry unless a newer write of the
    // same target is already queued. True on success.
    bool attempt(std::unique_lock<std::mutex>& lock, StorageJob& job) {
        // Set before the mutex is released, so a flush never sees an empty queue and an idle
        // writer while a job is in hand.
        busy_ = true;
        in_progress_.push_back(&job);
        lock.unlock();
        std::string failure;
        const bool ok = execute(job, failure);
        if (ok && job.earlier_attempt_failed) {
            log("storage: " + target_of(job) + " is written now, after earlier failed attempts");
        } else if (!ok && !job.earlier_attempt_failed) {
            log_warning(failure + "; tried again later");
        }
        lock.lock();
        // The pointer must go before the job is moved into `failed_` below.
        std::erase(in_progress_, &job);
        busy_ = false;
        if (!ok) {
            bool superseded = false;
            for (const StorageJob& queued : queue_)
                superseded = superseded || same_target(queued, job);
            if (!superseded) {
                job.earlier_attempt_failed = true;
                // Only the first failure sets the timer. If one job fails at 10.0 s and another at
                // 10.6 s, both are due at 11.0 s, so a stream of failures cannot keep postponing
                // the retry.
                if (failed_.empty()) next_retry_ = Clock::now() + retry_interval;
                failed_.push_back(std::move(job));
            }
        }
        return ok;
    }

    void retry_failed(std::unique_lock<std::mutex>& lock) {
        // The round works on its own list because `attempt` appends to `failed_` again; each job
        // is therefore tried once per round.
        std::vector<StorageJob> round = std::move(failed_);
        failed_.clear();
        for (StorageJob& job : round)
            attempt(lock, job);
        if (!failed_.empty()) next_retry_ = Clock::now() + retry_interval;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<StorageJob> queue_;
    std::vector<StorageJob> failed_;
    // Points at jobs owned by the writer thread's stack or its retry round; valid only while
    // `attempt` runs.
    std::vector<const StorageJob*> in_progress_;
    bool busy_ = false;
    bool retry_requested_ = false;
    bool stop_ = false;
    Clock::time_point next_retry_{};
    std::unique_ptr<std::thread> thread_;
};

Writer* Writer::instance = nullptr;

// Built on first use and destroyed at normal exit, where the destructor waits for the remaining
// writes.
Writer& writer() {
    static Writer instance;
    return instance;
}

}  // namespace

void submit_storage_job(StorageJob job) {
    writer().submit(std::move(job));
}

bool flush_storage() {
    return writer().flush();
}

bool pending_file_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    return writer().pending_bytes(path, bytes);
}

void forget_storage_jobs_of(const detail::PreferenceDatabase* database) {
    writer().forget(database);
}

}  // namespace platform
