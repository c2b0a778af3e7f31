#pragma once
// `borough save ...`: looks inside saved state without changing it.
//   show FILE.dat  the decoded record as one line of JSON; exit 1 (and the reason on `err`) when the
//                  file is missing or cannot be decoded. A bare name not found in the working folder
//                  is looked up in the data folder.
//   show-prefs     every preference entry, one JSON object per line, ordered by key.
// Exit status 2 for a usage error.

#include <iosfwd>
#include <span>
#include <string_view>

namespace save {

// `args` are the words after "save".
int run_save_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace save
