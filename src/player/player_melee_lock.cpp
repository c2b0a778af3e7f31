#include <span>

#include "ai/enemy_subscribe.h"  // before the health header, which names the brain it holds
#include "ai/generic_health_system.h"
#include "missions/tutorial_ingame.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "player/player_tps_controller.h"

// The melee steps of the loop while the action stick is held: pull the camera back, lock onto the
// nearest character seen since the press, hold the selected combo's animator bool and face the lock.
void Player_Tps_Controller::melee_steps() {
    camera_far();

    const int enemy_layer = platform::engine().layers().index("Enemy");
    if (enemy_layer >= 0) {
        const platform::LayerMask mask = platform::LayerMask{1} << enemy_layer;
        const platform::Vec3 here = transform().position();
        const int found = platform::overlap_sphere(here, 3.0f, collider_judge_hurt_box, mask);
        for (platform::Collider* c :
             std::span(collider_judge_hurt_box.data(), static_cast<std::size_t>(found))) {
            if (c->tag().find(must_have_enemy) == std::string::npos) continue;
            const float d = platform::squared_distance(c->transform().position(), here);
            if (d >= distance_near_enemy_melee) continue;
            distance_near_enemy_melee = d;
            nearest_enemy_target_melee = &c->transform();
            if (Tutorial_ingame::tutorial_mode) {
                platform::GameObject* guide = overview_joystick_guide.get();
                if (guide && guide->active_self()) {
                    if (platform::Text* text = guide->get_component_in_children<platform::Text>())
                        text->text.clear();
                    guide->set_active(false);
                    if (Tutorial_ingame* tutorial = Tutorial_ingame::tutorial_ingame_script.get())
                        tutorial->next_tutorial(4.0f);
                }
            }
        }
    }

    switch (melee_combo_selected) {
        case Melee_Combos_Selection::melee_combo1:
            set_animator_bool("Melee_Combo1", true);
            face_locked_enemy();
            break;
        case Melee_Combos_Selection::melee_combo2:
            set_animator_bool("Melee_Combo2", true);
            face_locked_enemy();
            break;
        case Melee_Combos_Selection::melee_combo3:
            set_animator_bool("Melee_Combo3", true);
            face_locked_enemy();
            break;
        case Melee_Combos_Selection::melee_combo4:
            // The fourth set fights in whatever direction the player already faces.
            set_animator_bool("Melee_Combo4", true);
            break;
    }
}

void Player_Tps_Controller::face_locked_enemy() {
    const platform::Transform* locked = nearest_enemy_target_melee.get();
    if (!locked) return;
    // Only a living character draws the player round; one without health is never faced.
    const auto* health = locked->game_object().get_component<ai::Generic_Health_System>();
    if (!health || health->health <= 0) return;
    platform::Transform& body = transform();
    lookPos = locked->position() - body.position();
    lookPos.y = 0.0f;
    // Standing on the character's own spot (a zero look) keeps the heading.
    rotation = platform::look_rotation_or(lookPos, body.rotation());
    body.set_rotation(platform::slerp(body.rotation(), rotation, 250.0f * platform::delta_time()));
}
