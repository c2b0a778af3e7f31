#pragma once
// Text from files, scenes or the outside world shown in a log line: printable ASCII as it is, every
// other byte (and the quote and backslash) as \xNN, in double quotes, cut after `max_bytes` with "...",
// so a hostile name or address can neither forge a second line nor flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string quoted_for_log(std::string_view text, std::size_t max_bytes = 256);

}  // namespace platform
