#pragma once
// 32 named physics layers. Names are project settings; layer 0 is "Default".

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

using LayerMask = std::uint32_t;
inline constexpr LayerMask k_all_layers = 0xFFFFFFFFu;
inline constexpr int k_layer_count = 32;

class LayerTable {
public:
    LayerTable();
    // Names a layer; false for an index outside 0..31 or an empty name.
    bool set_name(int layer, std::string name);
    const std::string& name(int layer) const;  // "" for unnamed or out-of-range layers
    int index(std::string_view name) const;    // -1 when no layer has the name
    // Mask of the named layers; unknown names contribute nothing.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, k_layer_count> names_;
};

}  // namespace platform
