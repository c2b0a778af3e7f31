/*
 * Keeps references to humanoids and, in the frame's animation slot, has the active and enabled
 * ones apply their pose. Construction registers the system with the engine and sweeps the scene
 * for humanoids already enabled; later ones arrive through add. Destroyed humanoids leave null
 * entries, which the update drops before its loop.
 */
#include "platform/humanoid/humanoid_pose_system.h"

#include <algorithm>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid.h"
#include "platform/log/log.h"

namespace platform {
namespace {
constexpr std::size_t k_prefetch_ahead = 4;
}

HumanoidPoseSystem::HumanoidPoseSystem(Engine& engine) : engine_(engine) {
    if (!engine_.find_system<AnimationSystem>()) {
        log_warning(
            "humanoid poses: no animation system yet; add it first or poses lag the animators a frame");
    }
    engine_.add_system(*this);
    // Humanoids enabled before this system existed.
    for (const auto& object : engine_.scene().objects()) {
        if (auto* humanoid = object->get_component<Humanoid>()) {
            if (humanoid->is_active_and_enabled()) add(*humanoid);
        }
    }
}

HumanoidPoseSystem::~HumanoidPoseSystem() {
    engine_.remove_system(*this);
}

void HumanoidPoseSystem::add(Humanoid& humanoid) {
    for (const Ref<Humanoid>& ref : humanoids_) {
        if (ref.get() == &humanoid) return;
    }
    humanoids_.emplace_back(&humanoid);
}

std::size_t HumanoidPoseSystem::humanoid_count() const {
    // Destroyed humanoids stay in the list until the next update, so they are skipped here;
    // disabled ones still count.
    return static_cast<std::size_t>(std::count_if(
        humanoids_.begin(), humanoids_.end(), [](const Ref<Humanoid>& ref) { return ref.get() != nullptr; }));
}

void HumanoidPoseSystem::animation_update(float /*scaled_delta*/) {
    std::erase_if(humanoids_, [](const Ref<Humanoid>& ref) { return ref.get() == nullptr; });
    const std::size_t count = humanoids_.size();
    // Indexing up to a count taken beforehand keeps the loop valid if apply_pose leads to an add
    // that reallocates the list; the newcomer waits for the next update.
    for (std::size_t i = 0; i < count; ++i) {
        // A crowd's humanoids outgrow the cache: those a few places ahead are asked for early.
        if (i + 2 * k_prefetch_ahead < count) humanoids_[i + 2 * k_prefetch_ahead].prefetch_entry();
        // Object 8 is asked for at i = 4, four places after its entry was at i = 0.
        if (i + k_prefetch_ahead < count) humanoids_[i + k_prefetch_ahead].prefetch_object();
        Humanoid* humanoid = humanoids_[i].get();
        if (humanoid && humanoid->is_active_and_enabled()) humanoid->apply_pose();
    }
}

}  // namespace platform
