// Drawn components keep the engine's lists of what is switched on, so the renderer reads only those.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"

namespace platform {
namespace {
CreationOrderedList& list_of(const Component& component, Engine::Drawn kind) {
    return component.game_object().scene().engine().drawn(kind);
}
}  // namespace

void MeshRenderer::on_enable() {
    list_of(*this, Engine::Drawn::mesh_renderer).add(*this);
}
void MeshRenderer::on_disable() {
    list_of(*this, Engine::Drawn::mesh_renderer).remove(*this);
}

void Light::on_enable() {
    list_of(*this, Engine::Drawn::light).add(*this);
}
void Light::on_disable() {
    list_of(*this, Engine::Drawn::light).remove(*this);
}

void ParticleEffect::on_enable() {
    list_of(*this, Engine::Drawn::particle_effect).add(*this);
}
void ParticleEffect::on_disable() {
    list_of(*this, Engine::Drawn::particle_effect).remove(*this);
}

}  // namespace platform
