/*
 * Searches the captured lines by plain, case-sensitive substring; a line that holds the text
 * several times counts once.
 */
#include "log_capture.h"

namespace test_support {

bool LogCapture::contains(std::string_view text) const {
    return count_containing(text) > 0;
}

int LogCapture::count_containing(std::string_view text) const {
    int count = 0;
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace test_support
