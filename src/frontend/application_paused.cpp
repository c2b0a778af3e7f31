#include "frontend/application_paused.h"

namespace frontend {
namespace {
bool g_paused = false;
}

bool application_paused() {
    return g_paused;
}
void set_application_paused(bool paused) {
    g_paused = paused;
}

}  // namespace frontend
