#pragma once
// Draws the scene from the main camera (other cameras are not drawn yet): every active, enabled mesh
// renderer as its unit primitive under its object's world matrix, lit by the first directional light
// (else a default sun) plus ambient and distance fog, tinted by the four point lights nearest the
// camera; playing particle effects as camera-facing quads. Needs a current OpenGL 3.3 core context.

#include <array>
#include <vector>

#include "platform/math/types.h"

namespace platform {
class Engine;
class MeshRenderer;
class ParticleEffect;
class Light;
}  // namespace platform

namespace frontend {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false (with a log line) when the context cannot.
    bool init();
    void render(platform::Engine& engine, int width, int height);
    int last_draw_calls() const { return draw_calls_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int index_count = 0;
    };
    void collect(platform::Engine& engine);

    unsigned lit_program_ = 0;
    unsigned particle_program_ = 0;
    std::array<GpuMesh, 5> meshes_{};
    GpuMesh quad_{};
    int draw_calls_ = 0;
    // Reused every frame so a running scene draws without allocating.
    std::vector<platform::MeshRenderer*> renderers_;
    std::vector<platform::ParticleEffect*> particles_;
    std::vector<platform::Light*> point_lights_;
};

}  // namespace frontend
