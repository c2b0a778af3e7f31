#pragma once
// The engine's math vocabulary: glm types under the game's names and the constants game code compares
// against. Left-handed: +Y up, +Z forward, +X right; angles at the API are degrees.

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Division by zero must give +-inf and x / +-inf must give +-0; fast-math breaks both silently.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "game math relies on IEEE infinities: do not build with -ffast-math or -ffinite-math-only"
#endif

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// The game writes quaternions as (x, y, z, w); glm's constructor takes (w, x, y, z).
constexpr Quat quat_xyzw(float x, float y, float z, float w) {
    return Quat(w, x, y, z);
}

inline constexpr float k_infinity = std::numeric_limits<float>::infinity();
// The denormal minimum 1.401298e-45: "time stopped" means a time scale below this.
inline constexpr float k_smallest_float = std::numeric_limits<float>::denorm_min();
inline constexpr float k_pi = 3.14159265f;
// Single precision on purpose: game code compares against exactly this value.
inline constexpr float k_half_pi = 1.5707964f;
inline constexpr float k_deg_to_rad = k_pi / 180.0f;
inline constexpr float k_rad_to_deg = 180.0f / k_pi;

inline constexpr Vec3 k_forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 k_back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 k_right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 k_left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 k_up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 k_down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 k_zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 k_one{1.0f, 1.0f, 1.0f};

inline constexpr Quat k_identity = quat_xyzw(0.0f, 0.0f, 0.0f, 1.0f);
constexpr Quat identity_rotation() {
    return k_identity;
}

}  // namespace platform
