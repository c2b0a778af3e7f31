#pragma once
// Draws the scene through every enabled camera on an active object, in drawing order (camera_order.h):
// every active, enabled mesh renderer as its unit primitive under its object's world matrix, lit by
// the first directional light (else a default sun) plus ambient and distance fog, tinted by the point
// lights nearest the camera at their current intensity; playing particle effects as camera-facing
// puffs; debug lines on top. Meshes are instanced per primitive kind, so a city of hundreds of
// renderers costs a handful of draw calls per camera. Needs a current OpenGL 3.3 core context.

#include <array>
#include <span>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/debug_draw.h"

namespace platform {
class Camera;
class Engine;
class MeshRenderer;
class ParticleEffect;
class Light;
}  // namespace platform

namespace frontend {

using DebugLine = platform::DebugLine;

class SceneRenderer {
public:
    static constexpr int k_max_point_lights = 8;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false (with a log line) when the context cannot.
    bool init();
    // `lines` are drawn through every camera, over the scene, without depth test.
    void render(platform::Engine& engine, int width, int height, std::span<const DebugLine> lines = {});
    int last_draw_calls() const { return draw_calls_; }
    int last_camera_count() const { return camera_count_; }
    int last_mesh_count() const { return mesh_count_; }  // mesh renderers drawn, per camera

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        unsigned instances = 0;  // per-instance attributes of this kind
        int index_count = 0;
    };
    struct MeshInstance {
        platform::Mat4 model;
        platform::Vec4 colour;
        platform::Vec4 second_and_kind;  // pattern's second colour, pattern kind
        platform::Vec4 scale_and_cells;  // the object's scale (patterns in metres), pattern cells per metre
    };
    struct ParticleInstance {
        platform::Vec4 centre_and_size;
        platform::Vec4 colour;
        platform::Vec4 offset;  // x, y in the camera's right and up axes, metres (z, w unused)
    };
    static constexpr std::size_t k_mesh_kinds = 5;

    void collect(platform::Engine& engine);
    void upload_instances();
    void draw_camera(const platform::Camera& camera, int width, int height, std::span<const DebugLine> lines);

    unsigned lit_program_ = 0;
    unsigned particle_program_ = 0;
    unsigned line_program_ = 0;
    std::array<GpuMesh, k_mesh_kinds> meshes_{};
    GpuMesh quad_{};
    unsigned line_vao_ = 0, line_vbo_ = 0;
    int draw_calls_ = 0;
    int camera_count_ = 0;
    int mesh_count_ = 0;
    // Reused every frame so a running scene draws without allocating (they only grow).
    std::vector<platform::Camera*> cameras_;
    std::array<std::vector<MeshInstance>, k_mesh_kinds> instances_;
    std::vector<platform::ParticleEffect*> particles_;
    std::vector<platform::Light*> lights_;
    std::vector<platform::Light*> point_lights_;
    std::vector<float> line_vertices_;
    std::array<std::size_t, k_mesh_kinds + 2> capacity_{};  // GPU buffer sizes in elements
    std::vector<ParticleInstance> particle_instances_;
    platform::Vec3 sun_dir_{0.0f, 1.0f, 0.0f};
    platform::Vec3 sun_colour_{0.9f};
};

}  // namespace frontend
