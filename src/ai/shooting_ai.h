#pragma once
// One gun an AI character may carry (an entry of `EnemySubscribe.ai_shooting`). The name of
// `Gun_object` is also the animator bool that plays this gun's shooting pose.

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace ai {

struct ShootingAI {
    platform::Ref<platform::GameObject> Gun_object;  // the model in the hand, hidden until a chase
    std::int32_t gun_bullets = 0;                    // per magazine
    std::int32_t gun_damage = 0;                     // health taken from the player per hit
    bool small_gun = false;                          // pistol-like
    bool big_gun = false;                            // rifle-like
    platform::AudioClip gun_shoot_sound;
    platform::AudioClip gun_reload_sound;
    platform::Ref<platform::GameObject> muzzleeffect;         // template made at every shot
    platform::Ref<platform::GameObject> muzzle_effect_place;  // where the effect and flash appear
    std::int32_t max_reload = 0;  // magazines that may be emptied before the character gives up shooting

    static void declare_fields(auto& r) {
        r.field("Gun_object", &ShootingAI::Gun_object);
        r.field("gun_bullets", &ShootingAI::gun_bullets);
        r.field("gun_damage", &ShootingAI::gun_damage);
        r.field("small_gun", &ShootingAI::small_gun);
        r.field("big_gun", &ShootingAI::big_gun);
        r.field("gun_shoot_sound", &ShootingAI::gun_shoot_sound);
        r.field("gun_reload_sound", &ShootingAI::gun_reload_sound);
        r.field("muzzleeffect", &ShootingAI::muzzleeffect);
        r.field("muzzle_effect_place", &ShootingAI::muzzle_effect_place);
        r.field("max_reload", &ShootingAI::max_reload);
    }
};

}  // namespace ai
