#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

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

constexpr int k_max_point_lights = 4;
const Vec3 k_sky(0.62f, 0.74f, 0.86f);

const char* k_lit_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform vec3 u_scale;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_pattern;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(u_normal_matrix * a_normal);
    v_pattern = a_position * u_scale;  // metres on the object, so patterns ride along with it
    gl_Position = u_view_proj * world;
}
)";

const char* k_lit_fs = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec3 v_pattern;
uniform vec4 u_colour;
uniform int u_pattern;
uniform vec3 u_second;
uniform float u_cells;
uniform vec3 u_sun_dir;     // towards the light
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;   // start, end (metres)
uniform int u_point_count;
uniform vec4 u_point_pos[4];     // xyz, range
uniform vec3 u_point_colour[4];  // colour x intensity
out vec4 o_colour;
float pattern(vec3 p) {
    vec3 c = floor(p * u_cells);
    if (u_pattern == 1) return mod(c.x + c.y + c.z, 2.0);
    if (u_pattern == 2) return step(0.5, fract((p.x + p.y + p.z) * u_cells * 0.5));
    if (u_pattern == 3) {
        vec3 f = fract(p * u_cells) - 0.5;
        vec3 n = abs(normalize(v_normal));
        float d = n.x > 0.5 ? length(f.yz) : (n.y > 0.5 ? length(f.xz) : length(f.xy));
        return 1.0 - step(0.3, d);
    }
    if (u_pattern == 4) {
        float row = floor(p.y * u_cells * 2.0);
        vec3 q = p * u_cells;
        q.xz += mod(row, 2.0) * 0.5;
        vec3 f = fract(vec3(q.x, p.y * u_cells * 2.0, q.z));
        return (f.y < 0.1 || f.x < 0.06 || f.z < 0.06) ? 1.0 : 0.0;
    }
    return 0.0;
}
void main() {
    vec3 base = u_colour.rgb;
    if (u_pattern != 0) base = mix(base, base * u_second * 1.4, pattern(v_pattern));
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
    o_colour = vec4(mix(lit, u_fog_colour, fog), u_colour.a);
}
)";

const char* k_particle_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_proj;
uniform vec3 u_centre;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_size;
out vec2 v_local;
void main() {
    v_local = a_position.xy * 2.0;
    vec3 world = u_centre + (u_right * a_position.x + u_up * a_position.y) * u_size;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

const char* k_particle_fs = R"(#version 330 core
in vec2 v_local;
uniform vec4 u_colour;
out vec4 o_colour;
void main() {
    float a = 1.0 - smoothstep(0.6, 1.0, length(v_local));
    o_colour = vec4(u_colour.rgb, u_colour.a * a);
}
)";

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

GLint at(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

SceneRenderer::~SceneRenderer() {
    auto drop = [](GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    };
    for (GpuMesh& m : meshes_)
        drop(m);
    drop(quad_);
    if (lit_program_) glDeleteProgram(lit_program_);
    if (particle_program_) glDeleteProgram(particle_program_);
}

bool SceneRenderer::init() {
    lit_program_ = link(k_lit_vs, k_lit_fs);
    particle_program_ = link(k_particle_vs, k_particle_fs);
    if (!lit_program_ || !particle_program_) return false;
    auto upload = [](const MeshData& data, GpuMesh& m) {
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        m.index_count = static_cast<int>(data.indices.size());
        glBindVertexArray(0);
    };
    for (int kind = 0; kind < 5; ++kind)
        upload(build_mesh(static_cast<platform::PrimitiveMesh>(kind)), meshes_[static_cast<std::size_t>(kind)]);
    upload(build_quad(), quad_);
    renderers_.reserve(1024);
    particles_.reserve(64);
    point_lights_.reserve(64);
    return true;
}

void SceneRenderer::collect(platform::Engine& engine) {
    renderers_.clear();
    particles_.clear();
    point_lights_.clear();
    for (const auto& object : engine.scene().objects()) {
        if (!object->active_in_hierarchy() || object->is_pending_destroy()) continue;
        for (const auto& component : object->components()) {
            platform::Component* c = component.get();
            if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(c)) {
                if (mesh->enabled()) renderers_.push_back(mesh);
            } else if (auto* fx = dynamic_cast<platform::ParticleEffect*>(c)) {
                if (fx->enabled() && fx->is_playing()) particles_.push_back(fx);
            } else if (auto* light = dynamic_cast<platform::Light*>(c)) {
                if (light->enabled()) point_lights_.push_back(light);
            }
        }
    }
}

void SceneRenderer::render(platform::Engine& engine, int width, int height) {
    draw_calls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(k_sky.x, k_sky.y, k_sky.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::Camera* camera = engine.main_camera();
    if (!camera || !lit_program_ || width <= 0 || height <= 0) return;

    collect(engine);
    const platform::Transform& eye = camera->transform();
    const Vec3 eye_pos = eye.position();
    const float near_clip = std::max(camera->near_clip, 0.01f);
    const float far_clip = std::max(camera->far_clip, near_clip + 0.01f);
    const float fov = std::clamp(camera->field_of_view, 1.0f, 179.0f);
    const Mat4 view_proj =
        platform::perspective_lh(fov, static_cast<float>(width) / static_cast<float>(height), near_clip, far_clip) *
        platform::view_matrix_lh(eye_pos, eye.rotation());

    // The sun: the first directional light, else a default one high in the south-west.
    Vec3 sun_dir = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
    Vec3 sun_colour(0.9f);
    for (platform::Light* light : point_lights_) {
        if (light->kind != platform::Light::Kind::directional) continue;
        sun_dir = -(light->transform().rotation() * Vec3(0, 0, 1));
        sun_colour = light->colour * std::max(light->intensity, 0.0f) * 0.9f;
        break;
    }
    // Then the nearest point lights to the camera.
    std::erase_if(point_lights_, [](platform::Light* l) { return l->kind != platform::Light::Kind::point; });
    const std::size_t point_count = std::min<std::size_t>(point_lights_.size(), k_max_point_lights);
    std::partial_sort(point_lights_.begin(), point_lights_.begin() + static_cast<std::ptrdiff_t>(point_count),
                      point_lights_.end(), [&](platform::Light* a, platform::Light* b) {
                          return glm::distance(a->transform().position(), eye_pos) <
                                 glm::distance(b->transform().position(), eye_pos);
                      });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glUseProgram(lit_program_);
    glUniformMatrix4fv(at(lit_program_, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
    glUniform3fv(at(lit_program_, "u_sun_dir"), 1, &sun_dir[0]);
    glUniform3fv(at(lit_program_, "u_sun_colour"), 1, &sun_colour[0]);
    const Vec3 ambient(0.38f, 0.4f, 0.45f);
    glUniform3fv(at(lit_program_, "u_ambient"), 1, &ambient[0]);
    glUniform3fv(at(lit_program_, "u_camera"), 1, &eye_pos[0]);
    glUniform3fv(at(lit_program_, "u_fog_colour"), 1, &k_sky[0]);
    glUniform2f(at(lit_program_, "u_fog_range"), far_clip * 0.4f, far_clip);
    Vec4 point_pos[k_max_point_lights];
    Vec3 point_colour[k_max_point_lights];
    for (std::size_t i = 0; i < point_count; ++i) {
        const platform::Light& l = *point_lights_[i];
        point_pos[i] = Vec4(l.transform().position(), std::max(l.range, 0.0f));
        point_colour[i] = l.colour * std::max(l.intensity, 0.0f);
    }
    glUniform1i(at(lit_program_, "u_point_count"), static_cast<int>(point_count));
    if (point_count > 0) {
        glUniform4fv(at(lit_program_, "u_point_pos"), static_cast<GLsizei>(point_count), &point_pos[0][0]);
        glUniform3fv(at(lit_program_, "u_point_colour"), static_cast<GLsizei>(point_count), &point_colour[0][0]);
    }
    const GLint u_model = at(lit_program_, "u_model"), u_normal = at(lit_program_, "u_normal_matrix"),
                u_scale = at(lit_program_, "u_scale"), u_colour = at(lit_program_, "u_colour"),
                u_pattern = at(lit_program_, "u_pattern"), u_second = at(lit_program_, "u_second"),
                u_cells = at(lit_program_, "u_cells");
    int bound = -1;
    for (platform::MeshRenderer* r : renderers_) {
        const platform::Transform& t = r->transform();
        const Mat4 model = t.local_to_world_matrix();
        const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Vec3 scale = glm::abs(t.lossy_scale());
        const TexturePattern p = pattern_for(r->texture);
        glUniformMatrix4fv(u_model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(u_normal, 1, GL_FALSE, &normal_matrix[0][0]);
        glUniform3fv(u_scale, 1, &scale[0]);
        glUniform4fv(u_colour, 1, &r->colour[0]);
        glUniform1i(u_pattern, static_cast<int>(p.kind));
        glUniform3fv(u_second, 1, &p.second_colour[0]);
        glUniform1f(u_cells, p.cells_per_metre);
        const int kind = std::clamp(static_cast<int>(r->mesh), 0, 4);
        const GpuMesh& m = meshes_[static_cast<std::size_t>(kind)];
        if (kind != bound) {
            glBindVertexArray(m.vao);
            bound = kind;
        }
        glDrawElements(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr);
        ++draw_calls_;
    }

    if (!particles_.empty()) {
        glUseProgram(particle_program_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(quad_.vao);
        const Vec3 right = eye.rotation() * Vec3(1, 0, 0), up = eye.rotation() * Vec3(0, 1, 0);
        glUniformMatrix4fv(at(particle_program_, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
        glUniform3fv(at(particle_program_, "u_right"), 1, &right[0]);
        glUniform3fv(at(particle_program_, "u_up"), 1, &up[0]);
        const GLint u_centre = at(particle_program_, "u_centre"), u_size = at(particle_program_, "u_size"),
                    u_pcolour = at(particle_program_, "u_colour");
        const double now = platform::game_time();
        for (platform::ParticleEffect* fx : particles_) {
            const float age = static_cast<float>(now - fx->started_at());
            const float life = fx->duration > 0.0f ? std::fmod(age, fx->duration) / fx->duration : 0.0f;
            const Vec3 origin = fx->transform().position();
            // A small burst of six puffs spreading out and fading over one play.
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * 1.047f;
                const Vec3 offset = (right * std::cos(a) + up * (std::sin(a) + 0.5f)) * (fx->size * life);
                Vec4 colour = fx->colour;
                colour.w *= 1.0f - 0.8f * life;
                const Vec3 centre = origin + offset;
                glUniform3fv(u_centre, 1, &centre[0]);
                glUniform1f(u_size, fx->size);
                glUniform4fv(u_pcolour, 1, &colour[0]);
                glDrawElements(GL_TRIANGLES, quad_.index_count, GL_UNSIGNED_INT, nullptr);
                ++draw_calls_;
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace frontend
