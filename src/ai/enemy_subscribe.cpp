/*
 * Sets up a character once, gives it a role and a gun, and resets it each time it is switched on
 * again. Start-up caches the components and capsule measurements that the locomotion and shooting
 * steps read, sorts the guns by size and then draws the role, which picks from those sorted lists.
 * From then on the switch-on hook puts a walking character back into its wandering state, while a
 * seated one stays without physics, capsule or agent. The remaining methods choose targets, leave
 * the shooting state and switch the character off; the chase falls back on the player whenever no
 * target is set.
 */
#include "ai/enemy_subscribe.h"

#include <limits>

#include "ai/generic_health_system.h"
#include "platform/core/world.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/navigation/navigation_world.h"
#include "traffic/ai_manager.h"

namespace ai {

using platform::Vec3;

void EnemySubscribe::awake() {
    if (!subscribe_enemy) subscribe_enemy = this;
    cam = platform::main_camera();
}

// The order matters: components are fetched before the role is drawn because seating a driver uses
// the animator, body, capsule and agent, and the gun lists must be filled before a gun can be
// picked.
void EnemySubscribe::start() {
    agent = get_component<platform::NavMeshAgent>();
    if (platform::NavMeshAgent* a = agent.get()) {
        a->update_rotation = true;
        a->update_position = true;
    }
    if (platform::GameObject* player = platform::find_with_tag("Player"))
        target_player = &player->transform();
    m_Animator = get_component<platform::Animator>();
    m_Rigidbody = get_component<platform::RigidBody>();
    m_Capsule = get_component<platform::CapsuleCollider>();
    health_script = get_component<Generic_Health_System>();
    // Taken while the capsule still has its standing size. Crouching halves the live height and
    // centre, and standing up writes these saved values back.
    if (const platform::CapsuleCollider* capsule = m_Capsule.get()) {
        m_CapsuleHeight = capsule->height();
        m_CapsuleCenter = capsule->center();
        collider_of_enemy_when_fight_radius = capsule->radius();
    }
    first_melee_combo_name = melee_combo_name(AI_Melee_Combos::Melee_Combo1);
    second_melee_combo_name = melee_combo_name(AI_Melee_Combos::Melee_Combo2);
    third_melee_combo_name = melee_combo_name(AI_Melee_Combos::Melee_Combo3);
    fourth_melee_combo_name = melee_combo_name(AI_Melee_Combos::Melee_Combo4);
    // Turning is done on the transform by the locomotion step, so the physics must not tip or spin
    // the body.
    if (platform::RigidBody* body = m_Rigidbody.get()) body->set_freeze_rotation(true);
    // Jumping and rising overwrite the live distance; this copy is what the airborne step puts
    // back once the character falls.
    m_OrigGroundCheckDistance = TP_character_ai.m_GroundCheckDistance;
    // Shots start from this bone. Without a humanoid it stays unset, and the line-of-fire test
    // then always fails.
    if (const auto* humanoid = get_component<platform::Humanoid>())
        enemy_spine = humanoid->bone(platform::HumanBone::spine);
    audio_source = get_component<platform::AudioSource>();
    // The upper bound is exclusive, so the distance is a whole number from 4 to 9, fixed here for
    // each character and restored whenever the chase has a clear ray.
    default_stoppingdistance = static_cast<float>(platform::random_range_int(4, 10));
    melee_combos_name = first_melee_combo_name;

    small_guns_for_random_selection.clear();
    Big_guns_for_random_selection.clear();
    // A gun with both flags set goes into both lists, and one with neither can't be picked.
    for (const ShootingAI& gun : ai_shooting) {
        if (gun.small_gun) small_guns_for_random_selection.push_back(gun);
        if (gun.big_gun) Big_guns_for_random_selection.push_back(gun);
    }
    draw_role();
    // A seated character keeps the Sit_Car action that drawing its role has just set.
    if (types_of_ai != AI_Types::Sit_in_car) ai_behaviour_action = AI_Behaviour_Actions::Wander;
    // Must be set before the switch-off below, so that the next switch-on runs the full reset.
    start_method_has_passed = true;
    if (!mission_enemy && types_of_ai != AI_Types::Sit_in_car) game_object().set_active(false);
}

// Clears all four role flags before setting at most one, so an earlier draw can't leave a second
// one behind. A Thugs_AI draw of 0 gives can_fight, 1 gives can_shoot_short_guns and 2 gives
// can_shoot_big_guns.
void EnemySubscribe::draw_role() {
    run_away = can_fight = can_shoot_short_guns = can_shoot_big_guns = false;
    switch (types_of_ai) {
        case AI_Types::Civilian_AI:
            (platform::random_range_int(0, 2) == 0 ? run_away : can_fight) = true;
            break;
        case AI_Types::Police_AI:
            can_shoot_short_guns = true;
            pick_gun(small_guns_for_random_selection);
            break;
        case AI_Types::Army_AI:
            can_shoot_big_guns = true;
            pick_gun(Big_guns_for_random_selection);
            break;
        case AI_Types::Gangster_AI:
            (platform::random_range_int(0, 2) == 0 ? can_fight : can_shoot_short_guns) = true;
            pick_gun(small_guns_for_random_selection);
            break;
        case AI_Types::Thugs_AI: {
            const int draw = platform::random_range_int(0, 3);
            (draw == 0 ? can_fight : draw == 1 ? can_shoot_short_guns : can_shoot_big_guns) = true;
            pick_gun(Big_guns_for_random_selection);
            break;
        }
        case AI_Types::Sit_in_car:
            sit_in_car_setup();
            break;
    }
}

// The role here comes from the object's tag. With another tag, or with no gun of the matching
// size, the character sits unarmed and no shooting flag is set.
void EnemySubscribe::sit_in_car_setup() {
    driver_sit_in_car_functionality();
    const platform::GameObject& self = game_object();
    if ((self.compare_tag("Enemy_Police") || self.compare_tag("Enemy_Gangster")) &&
        !small_guns_for_random_selection.empty()) {
        pick_gun(small_guns_for_random_selection);
        can_shoot_short_guns = true;
    } else if (self.compare_tag("Enemy_Army") && !Big_guns_for_random_selection.empty()) {
        pick_gun(Big_guns_for_random_selection);
        can_shoot_big_guns = true;
    }
}

// Copies one random gun's values into the selected fields that the shooting code uses. An empty
// list leaves the previous selection untouched.
void EnemySubscribe::pick_gun(const std::vector<ShootingAI>& list) {
    if (list.empty()) return;
    platform::reseed_from_clock_millisecond();
    decide_gun_ai = platform::random_range_int(0, static_cast<int>(list.size()));
    const ShootingAI& gun = list[static_cast<std::size_t>(decide_gun_ai)];
    const platform::GameObject* model = gun.Gun_object.get();
    // The model's name doubles as the animator parameter for the shooting pose. With no model it
    // is empty, and the users of the name skip the parameter.
    which_gun_animation_will_run = model ? model->name() : std::string();
    selected_local_bullets = gun.gun_bullets;
    // The live count falls with each shot; this one stays at the full magazine, for refills.
    selected_local_bullets_remain_default = gun.gun_bullets;
    selected_max_reload = gun.max_reload;
    selected_gun_damage = gun.gun_damage;
    selected_reload_sound = gun.gun_reload_sound;
    selected_gun_shoot_sound = gun.gun_shoot_sound;
    selected_gun_muzzleeffect = gun.muzzleeffect;
    selected_gun_muzzle_effect_place = gun.muzzle_effect_place;
    Gun_to_be_active_while_shooting_AI = gun.Gun_object;
}

// A new pick restores both the magazine and the number of reloads, and may change the gun. Types
// other than police and army keep what they had.
void EnemySubscribe::bullets_spawn_again_when_finished_and_respawn_enemy() {
    if (types_of_ai == AI_Types::Police_AI && !small_guns_for_random_selection.empty())
        pick_gun(small_guns_for_random_selection);
    else if (types_of_ai == AI_Types::Army_AI && !Big_guns_for_random_selection.empty())
        pick_gun(Big_guns_for_random_selection);
}

void EnemySubscribe::on_enable() {
    // The switch-on that comes before start-up does nothing.
    if (!start_method_has_passed) return;
    just_one_time = false;
    once_active = false;
    Generic_Health_System* health = health_script.get();
    // A character that died comes back with full health, so the test below must see the reset even
    // when this component's switch-on runs before the health component's.
    if (health) health->restore_full_health();
    // Undoes the seated setup for walking characters: the body answers to physics again, and the
    // agent and capsule are back on.
    if (types_of_ai != AI_Types::Sit_in_car) {
        if (platform::RigidBody* body = m_Rigidbody.get()) body->set_is_kinematic(false);
        if (platform::NavMeshAgent* a = agent.get()) a->set_enabled(true);
        if (platform::CapsuleCollider* capsule = m_Capsule.get()) capsule->set_enabled(true);
        if (platform::Transform* parent = path_ref.get()) {
            if (auto* maker = parent->game_object().get_component<traffic::Path_maker>()) path = maker;
        }
        // A character without a health component counts as unhurt.
        if (!health || health->health >= Generic_Health_System::this_object_default_health_save) {
            ai_behaviour_action = AI_Behaviour_Actions::Wander;
            // The character that finds the count at 0 walks forward; it then raises the count, so
            // the next one finds 1 and walks backward.
            ai_behaviour_wandering = traffic::AI_Manager::count == 0
                                         ? AI_Behaviour_Wander::Wandering_forward
                                         : AI_Behaviour_Wander::Wandering_backward;
            traffic::AI_Manager::count += 1;
        }
    }
    if (platform::CapsuleCollider* capsule = m_Capsule.get())
        capsule->set_radius(collider_of_enemy_when_fight_radius);
}

// Passing null clears the target, which makes fight_target fall back on the player.
void EnemySubscribe::define_statically_target(platform::GameObject* Target) {
    target = Target ? &Target->transform() : nullptr;
}

// Reached from the chase when both the magazine and the reloads are used up. It drops the gun pose
// and hides the gun model before handing over to the next action.
void EnemySubscribe::Change_behaviour_AI_from_shooting_Imediate() {
    once_active = false;
    platform::Animator* animator = m_Animator.get();
    if (animator && !which_gun_animation_will_run.empty())
        animator->set_bool(which_gun_animation_will_run, false);
    if (platform::GameObject* gun = Gun_to_be_active_while_shooting_AI.get()) gun->set_active(false);
    if (animator) {
        animator->set_bool("Reloading", false);
        animator->set_bool("Have_Bullets", false);
    }
    ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
}

void EnemySubscribe::FindClosestTarget(const std::string& tag) {
    static std::vector<platform::GameObject*> found;  // grows to the largest tag group once
    found.clear();
    platform::find_all_with_tag(tag, found);
    const Vec3 here = transform().position();
    // Starting from the character itself means the target is never null afterwards: with no active
    // candidate it targets itself.
    platform::Transform* nearest = &transform();
    float best = std::numeric_limits<float>::infinity();
    for (platform::GameObject* object : found) {
        if (object == &game_object() || !object->active_in_hierarchy()) continue;
        // Squared distances order the same way as real ones and need no root: 3 m and 4 m compare
        // as 9 and 16. On a tie the first one found stays.
        const float d = platform::squared_distance(object->transform().position(), here);
        if (d < best) {
            best = d;
            nearest = &object->transform();
        }
    }
    target = nearest;
    // A pickup has to be reached, so the agent walks right up to it; for other tags it stops 5 m
    // short.
    if (platform::NavMeshAgent* a = agent.get()) a->stopping_distance = tag == "Pickable" ? 0.0f : 5.0f;
}

// The point may lie up to the distance from the origin and the mesh position as far again, so 10
// can lead up to 20 away. A failed search returns the zero vector, which looks the same as a hit
// at the world origin.
Vec3 EnemySubscribe::RandomNavSphere(Vec3 origin, float distance, platform::NavAreaMask layermask) {
    const Vec3 point = origin + platform::random_inside_unit_sphere() * distance;
    platform::NavMeshHit hit;
    if (!platform::sample_position(point, distance, layermask, hit)) return Vec3(0.0f);
    return hit.position;
}

namespace {

void play_one_of(platform::AudioSource* source, const platform::AudioClip& a, const platform::AudioClip& b,
                 const platform::AudioClip& c) {
    const int pick = platform::random_range_int(0, 3);
    if (source) source->play_one_shot(pick == 0 ? a : pick == 1 ? b : c);
}

}  // namespace

void EnemySubscribe::Random_sound_picker_run() {
    play_one_of(audio_source.get(), run_sound_1, run_sound_2, run_sound_3);
}

void EnemySubscribe::Random_sound_picker_action() {
    play_one_of(audio_source.get(), fight_sound_1, fight_sound_2, fight_sound_3);
}

// Moves on to another pickup once the targeted one has been switched off. The search skips
// inactive objects, so it can't choose the same one again.
void EnemySubscribe::pickable_disbale_message_call() {
    const platform::Transform* t = target.get();
    if (t && t->game_object().compare_tag("Pickable") && !t->game_object().active_in_hierarchy())
        FindClosestTarget("Pickable");
}

// With a kinematic body, no capsule and no agent, neither physics nor navigation moves the driver.
void EnemySubscribe::driver_sit_in_car_functionality() {
    ai_behaviour_action = AI_Behaviour_Actions::Sit_Car;
    if (platform::Animator* animator = m_Animator.get()) animator->set_bool("Sit_Idle_In_Car", true);
    if (platform::RigidBody* body = m_Rigidbody.get()) body->set_is_kinematic(true);
    if (platform::CapsuleCollider* capsule = m_Capsule.get()) capsule->set_enabled(false);
    if (platform::NavMeshAgent* a = agent.get()) a->set_enabled(false);
}

void EnemySubscribe::Scaling_Stopping_distance(int stop_dis) {
    if (platform::NavMeshAgent* a = agent.get()) a->stopping_distance = static_cast<float>(stop_dis);
}

platform::Transform* EnemySubscribe::fight_target() const {
    if (platform::Transform* t = target.get()) return t;
    return target_player.get();
}

void EnemySubscribe::switch_off() {
    // Cleared so that the next use doesn't begin by chasing the old target.
    target = nullptr;
    game_object().set_active(false);
}

}  // namespace ai
