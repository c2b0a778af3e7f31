#pragma once
// Smooth 2D gradient noise for flicker and wobble effects.

namespace platform {

// Gradient noise on a unit lattice with a quintic fade, mapped to about [0, 1]: exactly 0.5 on every
// lattice point, continuous with continuous first and second derivatives, repeating every 256 units on
// each axis. With these gradients the raw noise is bounded by 1 in magnitude, so the result never leaves
// [0, 1] (1 or 0 only at a cell centre whose four gradients all agree). Non-finite input gives 0.5.
float perlin_noise(float x, float y);

}  // namespace platform
