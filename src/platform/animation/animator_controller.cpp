/*
 * Turns state, parameter and layer names into vector indices by linear search, giving the first
 * exact, case-sensitive match or -1. The loader also reads -1 as "name still free" when it rejects
 * duplicates.
 */
#include "platform/animation/animator_controller.h"

namespace platform {

int AnimatorLayerDef::find_state(std::string_view state_name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state_name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::find_parameter(std::string_view parameter_name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter_name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::find_layer(std::string_view layer_name) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layer_name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform
