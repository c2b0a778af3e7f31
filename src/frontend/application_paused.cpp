#include "frontend/application_paused.h"

#include "platform/storage/storage_writer.h"

namespace frontend {
namespace {
bool g_paused = false;
}

bool application_paused() {
    return g_paused;
}
void set_application_paused(bool paused) {
    // A phone may end a paused game without warning: what was written reaches the disk now.
    if (paused && !g_paused) platform::flush_storage();
    g_paused = paused;
}

}  // namespace frontend
