/*
 * Draws the scene with OpenGL for each enabled camera: instanced meshes with sun, point lights and
 * fog, then blended particle puffs, then debug lines on top. init must succeed first, with a GL
 * context current. In a frame, render clears the target, sorts the cameras, has collect turn the
 * engine's enabled components into instance lists and uploads them once; draw_camera then replays
 * the same buffers for each view. The lists and pointers gathered on the way are members only to
 * reuse their memory and are rebuilt each frame.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "frontend/camera_order.h"
#include "frontend/gl.h"
#include "frontend/meshes.h"
#include "frontend/texture_pattern.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/geometry.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"

namespace frontend {
namespace {

using platform::Mat4;
using platform::Vec3;
using platform::Vec4;

// Serves as both the clear colour and the fog colour, so distant geometry fades into the
// background without a visible edge.
const Vec3 k_sky(0.62f, 0.74f, 0.86f);

// Attribute locations 2 to 8 must match the instance layout set up in init. Normals use the
// inverse transpose of the model matrix, so they stay perpendicular under uneven scale. The
// pattern position is the local position times the object's scale: a unit box stretched to 4 m at
// 2 cells per metre shows 8 cells, not 2 stretched ones.
const char* k_lit_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;        // 2..5
layout(location = 6) in vec4 i_colour;
layout(location = 7) in vec4 i_second_kind;  // rgb, pattern kind
layout(location = 8) in vec4 i_scale_cells;  // object scale, cells per metre
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_pattern;
flat out vec4 v_colour;
flat out vec3 v_second;
flat out int v_kind;
flat out float v_cells;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(transpose(inverse(mat3(i_model))) * a_normal);
    v_pattern = a_position * i_scale_cells.xyz;  // metres on the object, so patterns ride along with it
    v_colour = i_colour;
    v_second = i_second_kind.rgb;
    v_kind = int(i_second_kind.a + 0.5);
    v_cells = i_scale_cells.w;
    gl_Position = u_view_proj * world;
}
)";

// Pattern kind 0 is plain; 1 alternates cells by the parity of their coordinates, 2 makes diagonal
// stripes, 3 round dots and 4 rows shifted by half a cell with thin joints. The fade begins when a
// cell is four pixels wide and is complete at about 1.3 pixels. Point light falls off with the
// square of the remaining range, so half way out it has a quarter of its strength, and surfaces
// turned away still receive a quarter of the light. The array size 8 must cover
// k_max_point_lights.
const char* k_lit_fs = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec3 v_pattern;
flat in vec4 v_colour;
flat in vec3 v_second;
flat in int v_kind;
flat in float v_cells;
uniform vec3 u_sun_dir;     // towards the light
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;   // start, end (metres)
uniform int u_point_count;
uniform vec4 u_point_pos[8];     // xyz, range
uniform vec3 u_point_colour[8];  // colour x intensity
out vec4 o_colour;
float pattern(vec3 p) {
    float u_cells = v_cells;
    vec3 c = floor(p * u_cells);
    if (v_kind == 1) return mod(c.x + c.y + c.z, 2.0);
    if (v_kind == 2) return step(0.5, fract((p.x + p.y + p.z) * u_cells * 0.5));
    if (v_kind == 3) {
        vec3 f = fract(p * u_cells) - 0.5;
        vec3 n = abs(normalize(v_normal));
        float d = n.x > 0.5 ? length(f.yz) : (n.y > 0.5 ? length(f.xz) : length(f.xy));
        return 1.0 - step(0.3, d);
    }
    if (v_kind == 4) {
        float row = floor(p.y * u_cells * 2.0);
        vec3 q = p * u_cells;
        q.xz += mod(row, 2.0) * 0.5;
        vec3 f = fract(vec3(q.x, p.y * u_cells * 2.0, q.z));
        return (f.y < 0.1 || f.x < 0.06 || f.z < 0.06) ? 1.0 : 0.0;
    }
    return 0.0;
}
void main() {
    vec3 base = v_colour.rgb;
    if (v_kind != 0) {
        // Where a pattern cell gets smaller than a couple of pixels (far walls) it would shimmer: fade
        // it to its average coverage instead.
        vec3 cells = fwidth(v_pattern * v_cells);
        float fine = clamp(max(max(cells.x, cells.y), cells.z) * 2.0 - 0.5, 0.0, 1.0);
        base = mix(base, base * v_second * 1.4, mix(pattern(v_pattern), 0.35, fine));
    }
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient + u_sun_colour * max(dot(n, u_sun_dir), 0.0);
    for (int i = 0; i < u_point_count; ++i) {
        vec3 to_light = u_point_pos[i].xyz - v_world;
        float d = length(to_light);
        float fall = clamp(1.0 - d / max(u_point_pos[i].w, 0.001), 0.0, 1.0);
        light += u_point_colour[i] * fall * fall * max(dot(n, to_light / max(d, 0.001)), 0.25);
    }
    vec3 lit = base * light;
    float fog = clamp((length(v_world - u_camera) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    o_colour = vec4(mix(lit, u_fog_colour, fog), v_colour.a);
}
)";

// Builds each puff in the camera's plane from its right and up axes, so the quad faces the viewer
// whatever the view. The fourth component of i_centre_size is the puff's size in world units, and
// i_offset moves it within the same plane.
const char* k_particle_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_centre_size;
layout(location = 3) in vec4 i_colour;
layout(location = 4) in vec4 i_offset;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_local;
flat out vec4 v_colour;
void main() {
    v_local = a_position.xy * 2.0;
    v_colour = i_colour;
    vec2 p = i_offset.xy + a_position.xy * i_centre_size.w;
    vec3 world = i_centre_size.xyz + u_right * p.x + u_up * p.y;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// Fades the quad out between 0.6 and 1.0 of its half width, so the corners vanish and the puff
// looks round.
const char* k_particle_fs = R"(#version 330 core
in vec2 v_local;
flat in vec4 v_colour;
out vec4 o_colour;
void main() {
    float a = 1.0 - smoothstep(0.6, 1.0, length(v_local));
    o_colour = vec4(v_colour.rgb, v_colour.a * a);
}
)";

const char* k_line_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
uniform mat4 u_view_proj;
out vec4 v_colour;
void main() {
    v_colour = a_colour;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

const char* k_line_fs = R"(#version 330 core
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

// Returns 0 after logging the driver's message, and 0 is what link tests for, as GL does not use
// it for a shader.
unsigned compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024];
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        platform::log_warning(std::string("renderer: shader does not compile: ") + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned link(const char* vs, const char* fs) {
    const unsigned v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // The shaders are only marked for deletion here; GL keeps them until the program they are
    // attached to is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        platform::log_warning("renderer: shader program does not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLint at(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Grows a streamed buffer to at least `bytes` (doubling, so it settles after the first frames) and
// writes `data` into it.
void stream(unsigned buffer, std::size_t& capacity_bytes, const void* data, std::size_t bytes) {
    // Reallocating keeps the buffer's name, so vertex arrays that point at it stay valid. With
    // 1000 bytes of capacity, a request for 1200 allocates 2000; a request for 5000 allocates
    // exactly 5000. Old contents are not kept, which is fine because each call rewrites the data
    // from the start.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity_bytes) {
        capacity_bytes = std::max<std::size_t>(bytes, capacity_bytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_bytes), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Describes one attribute of the buffer now bound to GL_ARRAY_BUFFER and records it in the bound
// vertex array, so both must be bound before the call. The divisor of 1 advances the attribute
// once per instance instead of once per vertex.
void instance_attribute(GLuint location, int floats, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

// Slots 0 to 4 are indexed by mesh kind. Another mesh kind means moving these two numbers and the
// clamp in collect as well.
constexpr std::size_t k_particle_buffer = 5, k_line_buffer = 6;  // capacity_ slots after the mesh kinds
constexpr int k_puffs_per_effect = 6;

}  // namespace

// Needs the GL context that created the objects to be current still. Handles that are 0 stand for
// objects never created and are skipped.
SceneRenderer::~SceneRenderer() {
    auto drop = [](GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        if (m.instances) glDeleteBuffers(1, &m.instances);
    };
    for (GpuMesh& m : meshes_)
        drop(m);
    drop(quad_);
    if (line_vao_) glDeleteVertexArrays(1, &line_vao_);
    if (line_vbo_) glDeleteBuffers(1, &line_vbo_);
    for (unsigned p : {lit_program_, particle_program_, line_program_}) {
        if (p) glDeleteProgram(p);
    }
}

// Links the three programs first and stops if one is missing, before buffers are made. It then
// fixes the vertex layouts: locations 0 and 1 hold the mesh vertex, and higher ones the
// per-instance data.
bool SceneRenderer::init() {
    lit_program_ = link(k_lit_vs, k_lit_fs);
    particle_program_ = link(k_particle_vs, k_particle_fs);
    line_program_ = link(k_line_vs, k_line_fs);
    if (!lit_program_ || !particle_program_ || !line_program_) return false;
    // Leaves the mesh's vertex array and its still empty instance buffer bound. The
    // instance_attribute calls after it depend on that, because glVertexAttribPointer ties an
    // attribute to whichever buffer is bound at that moment.
    auto upload = [](const MeshData& data, GpuMesh& m) {
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        // The index buffer binding is stored in the vertex array, so drawing later needs only the
        // vertex array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        m.index_count = static_cast<int>(data.indices.size());
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    };
    for (std::size_t kind = 0; kind < k_mesh_kinds; ++kind) {
        GpuMesh& m = meshes_[kind];
        upload(build_mesh(static_cast<platform::PrimitiveMesh>(kind)), m);
        constexpr std::size_t stride = sizeof(MeshInstance);
        // A mat4 attribute takes four locations in a row, one per column, here 2 to 5.
        for (GLuint column = 0; column < 4; ++column)
            instance_attribute(2 + column, 4, stride, offsetof(MeshInstance, model) + column * sizeof(Vec4));
        instance_attribute(6, 4, stride, offsetof(MeshInstance, colour));
        instance_attribute(7, 4, stride, offsetof(MeshInstance, second_and_kind));
        instance_attribute(8, 4, stride, offsetof(MeshInstance, scale_and_cells));
        instances_[kind].reserve(256);
    }
    // The particle quad reuses locations 2 to 4 for its own instance data, which works because it
    // has a separate vertex array and shader.
    upload(build_quad(), quad_);
    constexpr std::size_t pstride = sizeof(ParticleInstance);
    instance_attribute(2, 4, pstride, offsetof(ParticleInstance, centre_and_size));
    instance_attribute(3, 4, pstride, offsetof(ParticleInstance, colour));
    instance_attribute(4, 4, pstride, offsetof(ParticleInstance, offset));
    glBindVertexArray(0);

    glGenVertexArrays(1, &line_vao_);
    glBindVertexArray(line_vao_);
    glGenBuffers(1, &line_vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
    glEnableVertexAttribArray(0);
    // A line vertex is seven floats, three of position and four of colour, so the stride is 28
    // bytes and the colour starts at byte 12. render packs the debug lines in this same order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    // Room for an ordinary frame up front; larger scenes simply make the lists grow.
    cameras_.reserve(8);
    particles_.reserve(64);
    particle_instances_.reserve(64 * k_puffs_per_effect);
    lights_.reserve(64);
    point_lights_.reserve(64);
    line_vertices_.reserve(4096);
    return true;
}

// Rebuilds the per-frame lists from the engine. Nothing here depends on a camera, so one pass
// serves all views. The light and effect pointers are used only until the frame is drawn.
void SceneRenderer::collect(platform::Engine& engine) {
    for (auto& list : instances_)
        list.clear();
    particles_.clear();
    lights_.clear();
    // Only what is switched on, in scene order (each kind registers itself when enabled).
    using Drawn = platform::Engine::Drawn;
    const platform::CreationOrderedList& renderers = engine.drawn(Drawn::mesh_renderer);
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const auto* r = static_cast<const platform::MeshRenderer*>(renderers[i]);
        if (r->game_object().is_pending_destroy()) continue;
        const platform::Transform& t = r->transform();
        const TexturePattern p = pattern_for(r->texture);
        // The mesh value picks an array slot, so it is clamped to the five kinds in case it holds
        // something else.
        const auto kind = static_cast<std::size_t>(std::clamp(static_cast<int>(r->mesh), 0, 4));
        // The pattern kind travels as a float in the fourth component and is rounded back to an
        // integer in the shader. The scale is made positive, so a mirrored object gets the same
        // cell size as an unmirrored one.
        instances_[kind].push_back(
            MeshInstance{t.local_to_world_matrix(), r->colour,
                         Vec4(p.second_colour, static_cast<float>(static_cast<int>(p.kind))),
                         Vec4(glm::abs(t.lossy_scale()), p.cells_per_metre)});
    }
    const platform::CreationOrderedList& effects = engine.drawn(Drawn::particle_effect);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        auto* fx = static_cast<platform::ParticleEffect*>(effects[i]);
        if (!fx->game_object().is_pending_destroy() && fx->is_playing()) particles_.push_back(fx);
    }
    const platform::CreationOrderedList& lights = engine.drawn(Drawn::light);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        auto* light = static_cast<platform::Light*>(lights[i]);
        if (!light->game_object().is_pending_destroy()) lights_.push_back(light);
    }

    // The sun: the first directional light, else a default one high in the south-west.
    sun_dir_ = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
    sun_colour_ = Vec3(0.9f);
    for (platform::Light* light : lights_) {
        if (light->kind != platform::Light::Kind::directional) continue;
        // A directional light shines along its local +Z, while the shader wants the direction
        // towards the light, hence the minus sign.
        sun_dir_ = -(light->transform().rotation() * Vec3(0, 0, 1));
        // The factor 0.9 makes a white light of intensity 1 match the default sun. A negative
        // intensity counts as dark.
        sun_colour_ = light->colour * std::max(light->intensity, 0.0f) * 0.9f;
        // Later directional lights have no effect.
        break;
    }

    // A small burst of puffs per playing effect, spreading out and fading over one play.
    particle_instances_.clear();
    const double now = platform::game_time();
    for (platform::ParticleEffect* fx : particles_) {
        const float age = static_cast<float>(now - fx->started_at());
        // The remainder restarts the burst for an effect that plays beyond its duration: with a
        // duration of 2 s and an age of 5 s, life is 0.5. A duration of zero or less holds life at
        // 0, which avoids a division by zero and leaves the puffs together at the origin.
        const float life = fx->duration > 0.0f ? std::fmod(age, fx->duration) / fx->duration : 0.0f;
        const Vec3 origin = fx->transform().position();
        for (int i = 0; i < k_puffs_per_effect; ++i) {
            // About 60 degrees in radians, so six puffs make a full circle.
            const float a = static_cast<float>(i) * 1.047f;
            Vec4 colour = fx->colour;
            // The colour fades to a fifth of its alpha by the end of a play; at life 0.5 it is at
            // 60%.
            colour.w *= 1.0f - 0.8f * life;
            const float spread = fx->size * life;
            // The extra 0.5 lifts the whole ring as it widens, by half the spread along the
            // camera's up axis. Each puff keeps its full size; only the distance between them
            // grows.
            particle_instances_.push_back(
                ParticleInstance{Vec4(origin, fx->size), colour,
                                 Vec4(std::cos(a) * spread, (std::sin(a) + 0.5f) * spread, 0, 0)});
        }
    }
}

void SceneRenderer::upload_instances() {
    // Counts each mesh instance once per frame, however many cameras draw it.
    mesh_count_ = 0;
    for (const auto& list : instances_)
        mesh_count_ += static_cast<int>(list.size());
    for (std::size_t kind = 0; kind < k_mesh_kinds; ++kind) {
        const auto& list = instances_[kind];
        // An empty list leaves last frame's data in the buffer, which does no harm because
        // draw_camera takes its counts from the lists and skips the kind.
        if (list.empty()) continue;
        stream(meshes_[kind].instances, capacity_[kind], list.data(), list.size() * sizeof(MeshInstance));
    }
    if (!particle_instances_.empty())
        stream(quad_.instances, capacity_[k_particle_buffer], particle_instances_.data(),
               particle_instances_.size() * sizeof(ParticleInstance));
}

// The target is cleared before the early returns, so a frame without a usable camera still shows
// plain sky and zeroed counters. The lines must be the same span that draw_camera gets, since it
// derives its vertex count from them.
void SceneRenderer::render(platform::Engine& engine, int width, int height,
                           std::span<const DebugLine> lines) {
    draw_calls_ = 0;
    camera_count_ = 0;
    mesh_count_ = 0;
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    // glClear obeys the scissor box and the depth mask. State left by earlier drawing could
    // otherwise limit the clear to part of the screen or leave old depth values behind.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(k_sky.x, k_sky.y, k_sky.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!lit_program_ || width <= 0 || height <= 0) return;

    cameras_.clear();
    for (platform::Camera* camera : engine.enabled_cameras()) {
        if (camera && camera->enabled() && camera->game_object().active_in_hierarchy())
            cameras_.push_back(camera);
    }
    if (cameras_.empty()) return;
    // The cameras are painted in the resulting order, so a later one covers an earlier one where
    // their viewports overlap.
    sort_cameras_for_drawing(cameras_, static_cast<const platform::Camera*>(engine.main_camera()));

    collect(engine);
    // Must follow collect and precede the camera loop, which only reads the buffers.
    upload_instances();
    line_vertices_.clear();
    for (const DebugLine& l : lines) {
        // Each line becomes two vertices of the same colour, 14 floats in all.
        for (const Vec3& p : {l.from, l.to})
            line_vertices_.insert(line_vertices_.end(),
                                  {p.x, p.y, p.z, l.colour.x, l.colour.y, l.colour.z, l.colour.w});
    }
    if (!line_vertices_.empty())
        stream(line_vbo_, capacity_[k_line_buffer], line_vertices_.data(),
               line_vertices_.size() * sizeof(float));

    bool first = true;
    for (const platform::Camera* camera : cameras_) {
        // The viewport is given as fractions of the target: x, y, width, height. On a 1280 by 720
        // target, (0.5, 0, 0.5, 1) becomes x 640, y 0, 640 wide and 720 high. GL counts y from the
        // bottom.
        const Vec4 v = glm::clamp(camera_viewport(*camera), Vec4(0.0f), Vec4(1.0f));
        const int x = static_cast<int>(v.x * static_cast<float>(width)),
                  y = static_cast<int>(v.y * static_cast<float>(height));
        const int w = static_cast<int>(v.z * static_cast<float>(width)),
                  h = static_cast<int>(v.w * static_cast<float>(height));
        // A viewport without area is skipped, which also keeps draw_camera from dividing by a zero
        // height for the aspect ratio. It does not use up the first flag.
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        if (!first) {
            // A later camera draws over the earlier pictures, with depth of its own.
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            // Only depth is cleared, so the earlier picture stays visible wherever this camera
            // draws nothing. The scissor is needed because glClear ignores the viewport and would
            // wipe the depth of the whole target.
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        first = false;
        draw_camera(*camera, w, h, lines);
        ++camera_count_;
    }
    // Puts back the full viewport and unbinds, so later drawing does not inherit the last camera's
    // area or change its vertex array.
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Draws the uploaded scene from one camera into the viewport that render has set. The order
// matters: opaque meshes fill the depth buffer, particles are tested against it and blended over
// them, and lines come last. State changed by one pass is reset here, because the next camera's
// clear and passes rely on it.
void SceneRenderer::draw_camera(const platform::Camera& camera, int width, int height,
                                std::span<const DebugLine> lines) {
    const platform::Transform& eye = camera.transform();
    const Vec3 eye_pos = eye.position();
    // The clip planes and the field of view are clamped so the projection stays valid: near is at
    // least 0.01, far lies beyond near, and the angle stays clear of 0 and 180 degrees.
    const float near_clip = std::max(camera.near_clip, 0.01f);
    const float far_clip = std::max(camera.far_clip, near_clip + 0.01f);
    const float fov = std::clamp(camera.field_of_view, 1.0f, 179.0f);
    // The matrices apply from right to left, world to view and then to clip space. The aspect
    // ratio comes from this camera's own viewport, so a split screen is not stretched.
    const Mat4 view_proj =
        platform::perspective_lh(fov, static_cast<float>(width) / static_cast<float>(height), near_clip,
                                 far_clip) *
        platform::view_matrix_lh(eye_pos, eye.rotation());

    // The point lights nearest this camera.
    point_lights_.clear();
    for (platform::Light* light : lights_) {
        if (light->kind == platform::Light::Kind::point && light->intensity > 0.0f)
            point_lights_.push_back(light);
    }
    // Only this many lights fit the shader's arrays. The partial sort puts the nearest ones first
    // and leaves the rest in no particular order, so with 20 lights just the front of the list may
    // be read afterwards.
    const std::size_t point_count = std::min<std::size_t>(point_lights_.size(), k_max_point_lights);
    std::partial_sort(point_lights_.begin(), point_lights_.begin() + static_cast<std::ptrdiff_t>(point_count),
                      point_lights_.end(), [&](platform::Light* a, platform::Light* b) {
                          return glm::distance(a->transform().position(), eye_pos) <
                                 glm::distance(b->transform().position(), eye_pos);
                      });

    // Set anew for each camera, since the particle and line passes change parts of it.
    // Counter-clockwise front faces match the winding that the mesh builder produces; with the
    // other setting the shapes would show their insides.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glUseProgram(lit_program_);
    glUniformMatrix4fv(at(lit_program_, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
    glUniform3fv(at(lit_program_, "u_sun_dir"), 1, &sun_dir_[0]);
    glUniform3fv(at(lit_program_, "u_sun_colour"), 1, &sun_colour_[0]);
    const Vec3 ambient(0.38f, 0.4f, 0.45f);
    glUniform3fv(at(lit_program_, "u_ambient"), 1, &ambient[0]);
    glUniform3fv(at(lit_program_, "u_camera"), 1, &eye_pos[0]);
    glUniform3fv(at(lit_program_, "u_fog_colour"), 1, &k_sky[0]);
    // Fog starts at 40% of the far distance and is complete at the far plane, so objects have
    // faded out before they are clipped. With a far clip of 100 m it runs from 40 to 100 m.
    glUniform2f(at(lit_program_, "u_fog_range"), far_clip * 0.4f, far_clip);
    Vec4 point_pos[k_max_point_lights];
    Vec3 point_colour[k_max_point_lights];
    for (std::size_t i = 0; i < point_count; ++i) {
        const platform::Light& l = *point_lights_[i];
        // The range rides in the fourth component, as the shader expects; a negative one becomes
        // 0, and the shader guards the division.
        point_pos[i] = Vec4(l.transform().position(), std::max(l.range, 0.0f));
        point_colour[i] = l.colour * l.intensity;
    }
    glUniform1i(at(lit_program_, "u_point_count"), static_cast<int>(point_count));
    // Without point lights the local arrays hold no values, so nothing is sent and the shader's
    // loop runs zero times.
    if (point_count > 0) {
        glUniform4fv(at(lit_program_, "u_point_pos"), static_cast<GLsizei>(point_count), &point_pos[0][0]);
        glUniform3fv(at(lit_program_, "u_point_colour"), static_cast<GLsizei>(point_count),
                     &point_colour[0][0]);
    }
    // One instanced call draws all objects of a kind, so the mesh pass costs at most five calls
    // per camera.
    for (std::size_t kind = 0; kind < k_mesh_kinds; ++kind) {
        const auto count = static_cast<GLsizei>(instances_[kind].size());
        if (count == 0) continue;
        glBindVertexArray(meshes_[kind].vao);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[kind].index_count, GL_UNSIGNED_INT, nullptr, count);
        ++draw_calls_;
    }

    if (!particle_instances_.empty()) {
        glUseProgram(particle_program_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Puffs are still hidden by nearer meshes, as the depth test stays on, but they do not
        // write depth, so one puff does not cut holes into another behind it. They are not sorted
        // by distance.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(quad_.vao);
        const Vec3 right = eye.rotation() * Vec3(1, 0, 0), up = eye.rotation() * Vec3(0, 1, 0);
        glUniformMatrix4fv(at(particle_program_, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
        glUniform3fv(at(particle_program_, "u_right"), 1, &right[0]);
        glUniform3fv(at(particle_program_, "u_up"), 1, &up[0]);
        glDrawElementsInstanced(GL_TRIANGLES, quad_.index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(particle_instances_.size()));
        ++draw_calls_;
        // Has to be on again before the next camera, because glClear leaves depth untouched while
        // the mask is off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    if (!lines.empty()) {
        glUseProgram(line_program_);
        // Debug lines show through walls, so a path can be followed even where the scene would
        // hide it.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniformMatrix4fv(at(line_program_, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
        glBindVertexArray(line_vao_);
        // Two vertices per line, read from the buffer that render filled once for all cameras.
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
        ++draw_calls_;
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
}

}  // namespace frontend
