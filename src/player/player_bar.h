#pragma once
// A health or stamina bar: filled by current / maximum (the image clamps, and reads a 0/0 as empty).

#include <cstdint>

#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace player {

inline void refresh_bar(const platform::Ref<platform::Image>& bar, float value, std::int32_t maximum) {
    if (platform::Image* image = bar.get()) image->set_fill_amount(value / static_cast<float>(maximum));
}

}  // namespace player
