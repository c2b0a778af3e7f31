#include "platform/core/camera.h"

#include "platform/core/engine.h"

namespace platform {

void Camera::on_enable() {
    game_object().scene().engine().register_camera(*this);
}
void Camera::on_disable() {
    game_object().scene().engine().unregister_camera(*this);
}

Camera* main_camera() {
    Engine* e = Engine::current();
    return e ? e->main_camera() : nullptr;
}

}  // namespace platform
