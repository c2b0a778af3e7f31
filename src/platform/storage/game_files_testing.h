#pragma once
// Test-only fault injection for the atomic file writer. Not for game code.

namespace platform::testing {

// Makes the next write_file_atomic() fail after the temporary file is complete and flushed, just
// before the rename: the moment a crash would hurt most. The write then cleans up and reports failure
// as for any real error. One call arms exactly one failure.
void fail_next_atomic_write_before_rename();

}  // namespace platform::testing
