#pragma once
// Draws the UI model over the scene into the current Dear ImGui frame's background draw list: images
// (with fill and button state tint), texts (lines, alignment, font size scaled from the reference, each
// with an outline for contrast, see text_outline.h), buttons without an image as plain panels, and the
// on-screen sticks and buttons. The model works bottom-left origin; ImGui top-left, so y flips here and
// only here.

namespace platform {
class UiSystem;
}

struct ImDrawList;
struct ImFont;

namespace frontend {

void draw_ui(platform::UiSystem& ui, ImDrawList& draw_list, ImFont* font, int screen_height);

}  // namespace frontend
