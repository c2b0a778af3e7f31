/*
 * Hashes a texture name to a repeatable pattern, and leaves the defaults for an empty name.
 */
#include "frontend/texture_pattern.h"

#include <cstdint>

namespace frontend {

TexturePattern pattern_for(std::string_view name) {
    TexturePattern p;
    if (name.empty()) return p;
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // The 1 + skips plain, so the kind is 1 to 4.
    p.kind = static_cast<PatternKind>(1 + h % 4);
    auto channel = [](std::uint32_t bits) {
        return 0.15f + 0.85f * static_cast<float>(bits & 0xffu) / 255.0f;
    };
    p.second_colour = platform::Vec3(channel(h >> 8), channel(h >> 16), channel(h >> 24));
    // Gives 2 to 6 cells.
    p.cells_per_metre = 2.0f + static_cast<float>((h >> 4) % 5);
    return p;
}

}  // namespace frontend
