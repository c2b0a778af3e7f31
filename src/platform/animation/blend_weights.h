#pragma once
// Weights of a blend's clips for the current parameter values: non-negative and summing to 1.

#include <span>

#include "platform/animation/animator_controller.h"

namespace platform {

// `weights` has one entry per child. 1D: linear between the two thresholds around x, clamped to the
// end clips outside them. 2D: gradient-band weights over the clip positions (each clip's influence
// falls off towards every other clip), so a point on a clip gives that clip alone.
void compute_blend_weights(const BlendTree& blend, Vec2 point, std::span<float> weights);

}  // namespace platform
