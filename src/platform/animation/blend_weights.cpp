/*
 * Turns a parameter point into one weight per child clip. compute_blend_weights clears the output
 * and then picks the single-clip, 1D or 2D case; the 1D helper writes just the entries that
 * matter, so it depends on that clearing.
 */
#include "platform/animation/blend_weights.h"

#include <algorithm>

namespace platform {
namespace {

// Needs at least one child, sorted by ascending position.x. With thresholds 0, 1, 3 and x = 2, the
// second interval matches, t is 0.5 and the weights are 0, 0.5, 0.5.
void weights_1d(const BlendTree& blend, float x, std::span<float> weights) {
    const auto& children = blend.children;
    const std::size_t n = children.size();
    if (x <= children.front().position.x) {
        weights[0] = 1.0f;
        return;
    }
    if (x >= children.back().position.x) {
        weights[n - 1] = 1.0f;
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float a = children[i].position.x;
        const float b = children[i + 1].position.x;
        if (x >= a && x <= b) {
            const float t = (x - a) / (b - a);  // thresholds are distinct: checked at load
            weights[i] = 1.0f - t;
            weights[i + 1] = t;
            return;
        }
    }
}

void weights_2d(const BlendTree& blend, Vec2 p, std::span<float> weights) {
    const auto& children = blend.children;
    const std::size_t n = children.size();
    float total = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 pi = children[i].position;
        float w = 1.0f;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const Vec2 edge = children[j].position - pi;
            // h is 1 at clip i, 0 at clip j and linear along the line between them; the smallest h
            // over the other clips wins. For clips at (0,0), (1,0), (0,1) and p = (0.5,0), the
            // weights are 0.5, 0.5 and 0.
            const float h = 1.0f - glm::dot(p - pi, edge) / glm::dot(edge, edge);  // positions distinct
            w = std::min(w, h);
        }
        weights[i] = std::max(w, 0.0f);
        total += weights[i];
    }
    if (total <= 0.0f) {
        // Far outside every band: give it to the nearest clip.
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < n; ++i) {
            // Squared distances are enough for comparing, and the strict test keeps the earlier
            // clip on a tie.
            if (glm::dot(p - children[i].position, p - children[i].position) <
                glm::dot(p - children[nearest].position, p - children[nearest].position)) {
                nearest = i;
            }
        }
        weights[nearest] = 1.0f;
        return;
    }
    for (float& w : weights)
        w /= total;
}

}  // namespace

void compute_blend_weights(const BlendTree& blend, Vec2 point, std::span<float> weights) {
    std::fill(weights.begin(), weights.end(), 0.0f);
    // An empty blend or a span that is too short leaves all weights at zero, so the sum is not 1
    // here.
    if (blend.children.empty() || weights.size() < blend.children.size()) return;
    if (blend.children.size() == 1) {
        weights[0] = 1.0f;
    } else if (blend.dimensions == 1) {
        weights_1d(blend, point.x, weights);
    } else {
        weights_2d(blend, point, weights);
    }
}

}  // namespace platform
