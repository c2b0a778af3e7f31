/*
 * Stores the layer names in an array indexed by layer number and turns names back into indices or
 * bit masks by linear search.
 */
#include "platform/core/layers.h"

namespace platform {

LayerTable::LayerTable() {
    names_[0] = "Default";
}

bool LayerTable::set_name(int layer, std::string name) {
    if (layer < 0 || layer >= k_layer_count || name.empty()) return false;
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

const std::string& LayerTable::name(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= k_layer_count) return none;
    return names_[static_cast<std::size_t>(layer)];
}

int LayerTable::index(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < k_layer_count; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

LayerMask LayerTable::mask(std::initializer_list<std::string_view> names) const {
    LayerMask result = 0;
    for (std::string_view name : names) {
        const int layer = index(name);
        // Names on layers 0 and 3 give 1 | 8 = 9; the unsigned one keeps a shift by 31 well
        // defined.
        if (layer >= 0) result |= LayerMask{1} << layer;
    }
    return result;
}

}  // namespace platform
