#include "scene_utils/lightflicker.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/noise.h"
#include "platform/math/random.h"
#include "platform/math/scalar.h"

namespace scene_utils {

void Lightflicker::start() {
    randomintensity = platform::random_range_float(0.0f, 6.0f);
}

void Lightflicker::update() {
    // Looked up again only while there is none: a light added or replaced later is still picked up.
    platform::Light* light = mylight.get();
    if (!light) {
        mylight = get_component<platform::Light>();
        light = mylight.get();
    }
    if (!light) return;
    const float noise = platform::perlin_noise(randomintensity, static_cast<float>(platform::game_time()));
    light->intensity = platform::lerp(minFlickerIntensity, maxFlickerIntensity, noise);
}

}  // namespace scene_utils
