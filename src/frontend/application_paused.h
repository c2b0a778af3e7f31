#pragma once
// Whether the window lost focus or was minimised. The game's pause panel reads it (wired later); the
// loop also stops feeding frames while it is set and resumes with a short first frame, not a catch-up.

namespace frontend {

bool application_paused();
void set_application_paused(bool paused);

}  // namespace frontend
