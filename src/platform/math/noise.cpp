#include "platform/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/math/random.h"

namespace platform {
namespace {

// A fixed shuffle of 0..255, doubled so that a lookup of (cell + next cell's hash) never wraps.
// The seed is arbitrary but fixed: the noise field is part of how effects look and must not change.
const std::array<std::uint8_t, 512>& permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 512> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        Random shuffle(0x5eed2d);
        for (int i = 255; i > 0; --i) {
            const int j = shuffle.range_int(0, i + 1);
            std::swap(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>(j)]);
        }
        for (std::size_t i = 0; i < 256; ++i)
            t[i + 256] = t[i];
        return t;
    }();
    return table;
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Dot product of one of eight lattice gradients (four diagonals, four axes) with the offset (x, y).
float gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// Lattice cell of v, wrapped into 0..255 without converting a huge float to int.
int cell_of(float floored) {
    const float wrapped = std::fmod(floored, 256.0f);
    const int cell = static_cast<int>(wrapped);
    return cell < 0 ? cell + 256 : cell;
}

}  // namespace

float perlin_noise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = cell_of(fx);
    const int yi = cell_of(fy);
    const float dx = x - fx;  // exact: x and its floor are close in magnitude
    const float dy = y - fy;
    const float u = fade(dx);
    const float v = fade(dy);

    const auto& p = permutation();
    const auto at = [&p](int i) { return p[static_cast<std::size_t>(i)]; };
    const int row0 = at(xi) + yi;
    const int row1 = at(xi + 1) + yi;
    const float n00 = gradient(at(row0), dx, dy);
    const float n01 = gradient(at(row0 + 1), dx, dy - 1.0f);
    const float n10 = gradient(at(row1), dx - 1.0f, dy);
    const float n11 = gradient(at(row1 + 1), dx - 1.0f, dy - 1.0f);
    const float n = mix(mix(n00, n10, u), mix(n01, n11, u), v);
    return 0.5f + 0.5f * n;
}

}  // namespace platform
