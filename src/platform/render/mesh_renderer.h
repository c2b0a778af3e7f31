#pragma once
// A primitive mesh drawn at its object's transform (scaled by it), with a colour and a named texture.
// Texture names are compared exactly by the game (outfits), so the name is the identity of a texture.

#include <string>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

enum class PrimitiveMesh { box, plane, sphere, capsule, cylinder };

class MeshRenderer : public Behaviour {
    BOROUGH_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::box;
    Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;  // "" = plain colour; otherwise a procedural texture by name

    static void declare(auto& t) {
        t.field("mesh", &MeshRenderer::mesh);
        t.field("colour", &MeshRenderer::colour);
        t.field("texture", &MeshRenderer::texture);
    }

    // Registers with the engine's drawn list while switched on, so a frame never walks the scene.
    void on_enable() override;
    void on_disable() override;

    const std::string& main_texture() const { return texture; }
    void set_main_texture(std::string name) { texture = std::move(name); }
};

}  // namespace platform
