// The brain tick (after every per-frame update), the waypoint step and the alarm.

#include <algorithm>
#include <cmath>
#include <span>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/nav_steering.h"
#include "platform/core/time.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "player/pause_functionality.h"
#include "player/player_class_wide_state.h"

namespace ai {

using platform::Vec3;

namespace {

constexpr float k_arrival_radius = 3.0f;       // m from a path node that counts as reached
constexpr float k_fight_stopping = 2.0f;       // m along the path where the chase ends
constexpr float k_close_combat_reach = 1.1f;   // m from the target where the blows start
constexpr float k_close_combat_step = 2.0f;    // m/s of the last slide towards the target
constexpr float k_fight_radius_growth = 0.3f;  // m added to the capsule while fighting
constexpr float k_facing_rate = 250.0f;        // slerp factor per second: at once at 60 fps
constexpr float k_flee_distance = 80.0f;       // m, radius of the flee-point draw

constexpr AI_Melee_Combos k_combos[] = {AI_Melee_Combos::Melee_Combo1, AI_Melee_Combos::Melee_Combo2,
                                        AI_Melee_Combos::Melee_Combo3, AI_Melee_Combos::Melee_Combo4};

// A missing animator counts as not grounded, which keeps a fleeing character from choosing a point
// or moving.
bool in_grounded_state(const platform::Animator* animator) {
    return animator && animator->current_state(0).is_name("Grounded");
}

}  // namespace

// Returns metres and also leaves the offset, its square and the root in the member fields,
// overwriting the last measurement. An offset of (3, 0, 4) stores 25 and returns 5. `camera` must
// not be null; callers check it first.
float EnemySubscribe::camera_distance(const platform::Camera* camera) {
    distance_between_camera_human = transform().position() - camera->transform().position();
    distance_measure_cam_human = platform::dot(distance_between_camera_human, distance_between_camera_human);
    sqr_root_distance_cam_human = std::sqrt(distance_measure_cam_human);
    return sqr_root_distance_cam_human;
}

void EnemySubscribe::set_capsule_radius(float radius) {
    // Written every fight tick: the collider keeps its shape when the value is unchanged.
    if (platform::CapsuleCollider* capsule = m_Capsule.get()) capsule->set_radius(radius);
}

// Runs the tick for the current action. Pause comes before everything else, then wander, fight and
// flee in that order, and a tick that switches the character off ends the update, so no later step
// moves an inactive object.
void EnemySubscribe::late_update() {
    if (Pause_functionality::pause) {
        // Seated characters are left as they are during a pause, and pause_once stays unset for
        // them.
        if (types_of_ai == AI_Types::Sit_in_car) return;
        if (platform::Animator* animator = m_Animator.get()) animator->set_enabled(false);
        if (platform::RigidBody* body = m_Rigidbody.get()) body->set_is_kinematic(true);
        if (platform::NavMeshAgent* a = agent.get()) a->set_enabled(false);
        // Remembers that components were switched off, so the first update after the pause
        // switches them back on.
        pause_once = true;
        return;
    }
    if (pause_once) tick_pause_resume();

    if (ai_behaviour_action == AI_Behaviour_Actions::Wander && agent && start_method_has_passed &&
        !mission_enemy)
        tick_wander();
    // tick_wander may just have switched the object off for being too far from the camera.
    if (!game_object().active_self()) return;
    if (ai_behaviour_action == AI_Behaviour_Actions::Melee_Fight_and_shooting) {
        if (!tick_fight()) return;
    }
    if (ai_behaviour_action == AI_Behaviour_Actions::Fear_and_run && agent) tick_flee();
}

// Reverses the three changes of the pause branch, then clears pause_once so that it runs once
// after each pause. It comes before the action ticks, which need the agent and animator enabled.
void EnemySubscribe::tick_pause_resume() {
    if (platform::Animator* animator = m_Animator.get()) animator->set_enabled(true);
    if (platform::NavMeshAgent* a = agent.get()) a->set_enabled(true);
    if (platform::RigidBody* body = m_Rigidbody.get()) body->set_is_kinematic(false);
    pause_once = false;
}

void EnemySubscribe::tick_wander() {
    // Goes first because it may move `target` on to the next node, or switch the character off,
    // which the next line checks.
    Check_Waypoint_Distance_AI_character();
    if (!game_object().active_self()) return;
    platform::NavMeshAgent* a = agent.get();
    const platform::Transform* t = target.get();
    if (!a || !t) return;
    steer_to(*a, t->position());
    if (a->remaining_distance() > a->stopping_distance) {
        TP_character_ai.m_AnimSpeedMultiplier = 1.0f;
        a->speed = 0.5f;
        Move(a->desired_velocity(), false, false);
    } else {
        // Move is still called with no velocity, so the character is told to stand instead of
        // keeping its last motion.
        Move(Vec3(0.0f), false, false);
    }
}

// Chases the target until 2 m of path are left, shooting on the way if armed, then closes in and
// fights by hand. Returns false only when the character was switched off; a missing target or
// agent returns true and leaves it idle for this tick.
bool EnemySubscribe::tick_fight() {
    const platform::Camera* camera = cam.get();
    // Fighters are kept 20 m longer than the plain radius: with a radius of 80 they go at more
    // than 100 m. Without a camera only retrieve_now can remove them.
    if ((camera && camera_distance(camera) > static_cast<float>(radius_to_destroy_human + 20)) ||
        PlayerClassWideState::retrieve_now) {
        switch_off();
        return false;
    }
    platform::Transform* foe = fight_target();
    platform::NavMeshAgent* a = agent.get();
    if (!foe || !a) return true;
    const Vec3 foe_position = foe->position();
    // The stopping distance first, so the plan for this destination already stops short by it.
    a->stopping_distance = k_fight_stopping;
    steer_to(*a, foe_position);
    platform::Animator* animator = m_Animator.get();
    const float dt = platform::delta_time();

    if (a->remaining_distance() > a->stopping_distance) {
        TP_character_ai.m_AnimSpeedMultiplier = 1.0f;
        a->speed = 0.9f;
        Move(a->desired_velocity(), false, false);
        set_capsule_radius(collider_of_enemy_when_fight_radius);
        if (animator) animator->set_bool("Melee_attack", false);
        // Back in the chase, the close-in has to start afresh, so the next arrival slides in and
        // draws a new attack delay again.
        go_near_to_target = false;
        // Police and gangsters use short guns and the army big ones; other types run in without
        // shooting.
        const bool short_gunner =
            (types_of_ai == AI_Types::Police_AI || types_of_ai == AI_Types::Gangster_AI) &&
            can_shoot_short_guns;
        const bool big_gunner = types_of_ai == AI_Types::Army_AI && can_shoot_big_guns;
        if (short_gunner || big_gunner) {
            // The gun and the animator flags are set only while once_active is clear, whereas
            // Shooting_AI_overall runs on each chase tick.
            if (!once_active) {
                if (platform::GameObject* gun = Gun_to_be_active_while_shooting_AI.get())
                    gun->set_active(true);
                if (animator) {
                    // Exactly one flag ends up true, because inside this branch a character that
                    // is not a short gunner must be a big gunner.
                    animator->set_bool("has_short_guns", short_gunner);
                    animator->set_bool("has_big_guns", !short_gunner);
                }
                once_active = true;
            }
            Shooting_AI_overall();
        }
        return true;
    }

    a->speed = 0.0f;
    Move(Vec3(0.0f), false, false);
    if (animator) animator->set_bool("Melee_attack", true);
    // Until the target is within 1.1 m, the character slides straight at it at 2 m/s, about 3 cm a
    // frame at 60 fps. The agent's speed is 0 here, so this slide covers the last stretch.
    if (!go_near_to_target) {
        distance_between_two_objects = foe_position - transform().position();
        distance_measure = platform::dot(distance_between_two_objects, distance_between_two_objects);
        sqr_root_distance = std::sqrt(distance_measure);
        if (sqr_root_distance > k_close_combat_reach) {
            transform().set_position(
                platform::move_towards(transform().position(), foe_position, k_close_combat_step * dt));
            if (animator) {
                animator->set_bool("has_short_guns", false);
                animator->set_bool("has_big_guns", false);
            }
        } else {
            // Runs once on arrival, as go_near_to_target then blocks this part until the target
            // gets away: shooting ends, and the first attack delay and combo are drawn.
            Change_behaviour_AI_from_shooting_Imediate();
            go_near_to_target = true;
            time_to_melee_attack =
                platform::random_range_float(min_time_to_melee_attack, max_time_to_melee_attack);
            choose_next_combo();
        }
    }
    time_to_melee_attack -= dt;
    // The timer runs on below zero so that the combo flag stays up for a second. With a delay of
    // 1.5 s the flag rises at 1.5 s and is cleared at 2.5 s, when the next delay and combo are
    // drawn.
    if (time_to_melee_attack <= 0.0f && animator) animator->set_bool(melee_combos_name, true);
    if (time_to_melee_attack <= -1.0f) {
        time_to_melee_attack =
            platform::random_range_float(min_time_to_melee_attack, max_time_to_melee_attack);
        choose_next_combo();
    }
    // The wider capsule applies only at close range; the chase branch sets it back to the base
    // radius.
    set_capsule_radius(collider_of_enemy_when_fight_radius + k_fight_radius_growth);
    lookPos = foe_position - transform().position();
    // Dropping the height keeps the turn level, so a target on higher or lower ground does not
    // tilt the body.
    lookPos.y = 0.0f;
    // Standing on the target's spot gives no direction: keep facing where we face.
    rotation = platform::look_rotation_or(lookPos, transform().rotation());
    // The factor reaches 1 for any frame of 4 ms or longer, as 250 x 0.004 = 1.
    transform().set_rotation(platform::slerp(transform().rotation(), rotation, k_facing_rate * dt));
    return true;
}

// Clears the old combo's flag before the name is replaced, because afterwards nothing here would
// know which flag to lower. The same combo can be drawn twice running.
void EnemySubscribe::choose_next_combo() {
    if (platform::Animator* animator = m_Animator.get()) animator->set_bool(melee_combos_name, false);
    const int draw = platform::random_range_int(0, 4);
    rand = static_cast<float>(draw);
    const std::string* names[] = {&first_melee_combo_name, &second_melee_combo_name, &third_melee_combo_name,
                                  &fourth_melee_combo_name};
    // The clamp keeps the index inside the four names whatever the draw returns.
    melee_combos_name = *names[std::clamp(draw, 0, 3)];
}

// Runs to a random point and draws another on arrival, until the camera is further off than the
// despawn radius. A target_pos of zero means no point is chosen, so drawing and running happen on
// separate ticks. The agent must exist; late_update checks it before calling.
void EnemySubscribe::tick_flee() {
    const platform::Camera* camera = cam.get();
    if (camera && camera_distance(camera) > static_cast<float>(radius_to_destroy_human)) {
        switch_off();
        return;
    }
    platform::NavMeshAgent* a = agent.get();
    const platform::Animator* animator = m_Animator.get();
    if (target_pos == Vec3(0.0f)) {
        if (in_grounded_state(animator))
            target_pos = RandomNavSphere(transform().position(), k_flee_distance, GroundLayer);
        return;
    }
    // A character that leaves the grounded state keeps its flee point and carries on towards it
    // once grounded again.
    if (!game_object().active_in_hierarchy() || !in_grounded_state(animator)) return;
    steer_to(*a, target_pos);
    if (a->remaining_distance() > a->stopping_distance) {
        a->speed = 1.5f;
        TP_character_ai.m_AnimSpeedMultiplier = 1.2f;
        Move(a->desired_velocity(), false, false);
    } else {
        Move(Vec3(0.0f), false, false);
        // Back to the "no point" value, so the next grounded tick draws a new one.
        target_pos = Vec3(0.0f);
    }
}

// Moves the walker on along its ring and removes it when it is too far from the camera. On a
// 24-node ring, a forward walker reaching node 23 goes on to 0, and a backward one reaching 0 goes
// on to 23.
void EnemySubscribe::Check_Waypoint_Distance_AI_character() {
    const bool forward = ai_behaviour_wandering == AI_Behaviour_Wander::Wandering_forward;
    // A missing or empty path skips the node part; the despawn test still runs.
    const traffic::Path_maker* ring = path.get();
    const int count = ring ? ring->node_count() : 0;
    if (count > 0) {
        // Wrapped before the lookup too, since currentnode can be set from outside and the path
        // may hold fewer nodes.
        currentnode = traffic::wrap_node_index(currentnode, count);
        if (const platform::Transform* node = ring->node(currentnode)) {
            if (platform::distance(transform().position(), node->position()) < k_arrival_radius) {
                currentnode = traffic::wrap_node_index(currentnode + (forward ? 1 : -1), count);
                // `target` changes only on arrival; until then the walker keeps heading for the
                // one it already has.
                target = ring->node(currentnode);
            }
        }
    }
    // Forward walkers measure from the camera taken at creation, backward ones from the current one.
    const platform::Camera* camera = forward ? cam.get() : platform::main_camera();
    // With a radius of 80, forward walkers go beyond 110 m and backward ones beyond 80 m.
    const int limit = forward ? radius_to_destroy_human + 30 : radius_to_destroy_human;
    if (camera && camera_distance(camera) > static_cast<float>(limit)) switch_off();
}

// Alerts the people within `surrounding_radius` metres, then sets this character's own reaction by
// its type. The neighbours are alerted once per character, while its own reaction is worked out
// again on each call, so a later attacker can become the new target.
void EnemySubscribe::which_action_behaviour_should_perform_next(platform::GameObject* fighter,
                                                                int surrounding_radius) {
    // An absent attacker (a car that ran someone over without a driver) means the player, so nobody
    // is sent to fight no one.
    platform::Transform* foe = fighter ? &fighter->transform() : target_player.get();
    if (!just_one_time) {
        std::array<platform::Collider*, k_max_alarm_neighbours> found{};
        const int n = platform::overlap_sphere(transform().position(), static_cast<float>(surrounding_radius),
                                               std::span<platform::Collider*>(found), Enemy_Layer);
        surrounding_ai_count = n;
        for (int i = 0; i < n; ++i) {
            surrounding_ai[static_cast<std::size_t>(i)] = found[static_cast<std::size_t>(i)];
            platform::GameObject& other = found[static_cast<std::size_t>(i)]->game_object();
            // A substring test, so one value can match several tags that share a part.
            if (other.tag().find(must_have_enemy) == std::string::npos) continue;
            EnemySubscribe* neighbour = other.get_component<EnemySubscribe>();
            if (!neighbour) continue;
            // Fleeing wins over fighting when a neighbour has both set. Its fields are written
            // directly instead of calling this method on it, so the alarm does not pass on from
            // neighbour to neighbour.
            if (neighbour->run_away) {
                neighbour->ai_behaviour_action = AI_Behaviour_Actions::Fear_and_run;
                Random_sound_picker_run();
            } else if (neighbour->can_fight || neighbour->can_shoot_short_guns ||
                       neighbour->can_shoot_big_guns) {
                neighbour->ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
                neighbour->target = foe;
                Random_sound_picker_action();
            }
        }
        just_one_time = true;
    }
    switch (types_of_ai) {
        case AI_Types::Gangster_AI:
            if (can_fight || can_shoot_short_guns) {
                ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
                target = foe;
            }
            break;
        // Police take up the fight only with a short gun; can_fight alone leaves their action as
        // it was.
        case AI_Types::Police_AI:
            if (can_shoot_short_guns) {
                ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
                target = foe;
            }
            break;
        case AI_Types::Civilian_AI:
            // As with the neighbours, running away is tested first, and a fleeing civilian gets no
            // target because tick_flee steers by target_pos.
            if (run_away) {
                ai_behaviour_action = AI_Behaviour_Actions::Fear_and_run;
            } else if (can_fight) {
                ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
                target = foe;
            }
            break;
        // These types keep their current action when hit themselves, though an alarm raised by
        // someone nearby can still set it.
        case AI_Types::Army_AI:
        case AI_Types::Thugs_AI:
        case AI_Types::Sit_in_car:
            break;
    }
}

}  // namespace ai
