#pragma once
// Test-only hooks for the data folder. Not for game code.

namespace platform::testing {

// Forgets set_data_folder() and the folder resolved so far (and closes the preference store), so the
// next data_folder() reads the environment again. Tests of the resolution order use it.
void forget_data_folder();

}  // namespace platform::testing
