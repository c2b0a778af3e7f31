/*
 * Moves a humanoid between animation and ragdoll by switching the animator, the root's own rigid
 * body and the bone bodies together. set_ragdolled is the gate: a fall starts only from animated,
 * and ending it leaves the state at blendToAnim, which late_update carries back to animated. awake
 * gathers the bones and start caches the sibling components, so the switch-on and switch-off
 * handlers wait for start through not_first_time. Delayed endings run through invoke by operation
 * name, or through a routine that hands the harm to the health component.
 */
#include "ai/ragdoll_helper.h"

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace ai {

namespace {

constexpr const char* k_get_up_from_belly = "GetUpFromBelly";
constexpr const char* k_get_up_from_back = "GetUpFromBack";
constexpr float k_walk_pace = 0.5f;          // agent speed (m/s) of a character switched on or patrolling
constexpr float k_player_agent_pace = 3.5f;  // the player's agent speed after getting up
constexpr float k_recover_after = 3.0f;      // seconds a struck character lies before its fate
constexpr float k_lethal_recover_after = 5.0f;
constexpr int k_lethal_damage = 100;

// Depth first, the root included, active objects only (an inactive one hides its children too).
void collect_body_parts(platform::Transform& t, std::vector<BodyPart>& out) {
    if (!t.game_object().active_self()) return;
    BodyPart part;
    part.transform = &t;
    out.push_back(part);
    for (platform::Transform* child : t.children())
        collect_body_parts(*child, out);
}

std::size_t count_body_parts(const platform::Transform& t) {
    // Applies the same active test as collect_body_parts, so the capacity reserved in awake fits:
    // a root with two active leaf children and one inactive child counts 3.
    if (!t.game_object().active_self()) return 0;
    std::size_t count = 1;
    for (const platform::Transform* child : t.children())
        count += count_body_parts(*child);
    return count;
}

}  // namespace

// A pooled character first switched on mid-game runs its start-up then: what start-up gathers is
// gathered here, when the character is made, so that start-up allocates nothing.
void RagdollHelper::awake() {
    optimised_set_kinematic();
    bodyParts.reserve(count_body_parts(transform()));
}

bool RagdollHelper::is_ai_character() const {
    // The text may stand anywhere in the tag: with the default "Enemy", a tag such as "Boss_Enemy"
    // counts.
    return tag().find(must_have_enemy) != std::string::npos;
}

bool RagdollHelper::is_player() const {
    return compare_tag("Player");
}

void RagdollHelper::start() {
    audio_source = get_component<platform::AudioSource>();
    // Gathered when the character was made, unless its skeleton was built after that.
    if (components.empty() && colliders.empty()) optimised_set_kinematic();
    setKinematic(true);  // the ragdoll starts asleep: bone bodies kinematic, bone colliders off

    if (is_ai_character()) enemy_script = get_component<EnemySubscribe>();
    const EnemySubscribe* brain = enemy_script.get();
    // A character seated in a car keeps its root body and capsule as they were set; all others,
    // the player included, start with a simulated root and an enabled capsule.
    if (!(is_ai_character() && brain && brain->types_of_ai == AI_Types::Sit_in_car)) {
        if (auto* body = get_component<platform::RigidBody>()) body->set_is_kinematic(false);
        if (auto* capsule = get_component<platform::CapsuleCollider>()) capsule->set_enabled(true);
    }
    agent = get_component<platform::NavMeshAgent>();
    m_rigidbody = get_component<platform::RigidBody>();
    enemy_collider = get_component<platform::CapsuleCollider>();
    health_system = get_component<Generic_Health_System>();
    humanoid_ = get_component<platform::Humanoid>();

    // Clearing keeps the capacity reserved in awake, so the refill allocates only if more
    // transforms have become active since.
    bodyParts.clear();
    collect_body_parts(transform(), bodyParts);

    anim = get_component<platform::Animator>();
    set_get_up_bools(false, false);
    // Set last, because on_enable and on_disable use the references gathered above and do nothing
    // until this is true.
    not_first_time = true;
}

void RagdollHelper::on_enable() {
    if (!not_first_time || !is_ai_character()) return;
    if (platform::Animator* animator = anim.get()) animator->set_enabled(true);
    if (EnemySubscribe* brain = enemy_script.get()) brain->set_enabled(true);
    set_root_layer("Enemy");
    // Written directly, not through set_ragdolled: a reused character starts animated at once,
    // with no get-up blend, even if it was switched off lying down.
    state = RagdollState::animated;
    setKinematic(true);
    // A throw kept for a fall that never came must not fling the character after it is switched on
    // again.
    pending_throw_ = platform::Vec3(0.0f);
    if (platform::NavMeshAgent* a = agent.get()) a->speed = k_walk_pace;
    set_get_up_bools(false, false);
}

void RagdollHelper::on_disable() {
    if (!not_first_time || !is_ai_character()) return;
    if (EnemySubscribe* brain = enemy_script.get()) brain->set_enabled(false);
    setKinematic(true);
}

// During blendToAnim neither branch matches, so a character getting up cannot be knocked down
// again until finish_blend sets animated.
void RagdollHelper::set_ragdolled(bool value) {
    if (value && state == RagdollState::animated)
        start_ragdoll();
    else if (!value && state == RagdollState::ragdolled)
        end_ragdoll();
}

void RagdollHelper::start_ragdoll() {
    // The body keeps the motion it had: a blast or a finisher that threw the animated body throws the
    // ragdoll the same way.
    platform::RigidBody* own = m_rigidbody.get();
    // Read while the root may still be simulated, as it is made kinematic further down; a root
    // already kinematic counts as standing still.
    const platform::Vec3 carried = own && !own->is_kinematic() ? own->velocity() : platform::Vec3(0.0f);
    setKinematic(false);
    // A throw given before the fall (a finisher's blow) goes to every bone as the fall starts: as a
    // velocity change, which counts from the motion the bones start with at the next step.
    const platform::Vec3 thrown = pending_throw_;
    pending_throw_ = platform::Vec3(0.0f);
    for (const auto& ref : components) {
        if (platform::RigidBody* body = ref.get()) {
            // With the root moving 2 m/s forward and a kept throw of 5 m/s upward, each bone is
            // set to 2 forward and has 5 upward added.
            body->set_velocity(carried);
            if (thrown != platform::Vec3(0.0f)) body->add_force(thrown, platform::ForceMode::velocity_change);
        }
    }

    platform::Animator* animator = anim.get();
    if (is_ai_character()) {
        if (animator) {
            // These layers stay at zero through the get-up; finish_blend schedules delay() to
            // restore them.
            animator->set_layer_weight(1, 0.0f);
            animator->set_layer_weight(2, 0.0f);
        }
        if (EnemySubscribe* brain = enemy_script.get()) brain->set_enabled(false);
    }
    // A running animator would go on writing its pose over the bones that physics now moves.
    if (animator) animator->set_enabled(false);
    set_root_layer("RagdollLayer");
    if (own) own->set_is_kinematic(true);
    state = RagdollState::ragdolled;
    if (platform::NavMeshAgent* a = agent.get()) a->speed = 0.0f;
}

void RagdollHelper::end_ragdoll() {
    setKinematic(true);
    // blend_step counts from here. With the default times and an end at 10.0 s, the root is placed
    // until 10.05, the ragdoll pose has half weight at 10.30 and none at 10.55.
    ragdollingEndTime = static_cast<float>(platform::game_time());
    if (platform::Animator* animator = anim.get()) animator->set_enabled(true);
    state = RagdollState::blendToAnim;

    // The fade starts from these world poses, so they are taken while the bones still lie as the
    // ragdoll left them.
    for (BodyPart& part : bodyParts) {
        if (const platform::Transform* t = part.transform.get()) {
            part.storedRotation = t->rotation();
            part.storedPosition = t->position();
        }
    }
    ragdolledFeetPosition = feet_midpoint(platform::HumanBone::left_toes, platform::HumanBone::right_toes);
    ragdolledHeadPosition = bone_position(platform::HumanBone::head);
    ragdolledHipPosition = bone_position(platform::HumanBone::hips);

    // Hips facing up: the body lies on its back.
    const platform::Transform* hips = bone(platform::HumanBone::hips);
    // A hips forward y of 0.3 selects the back animation; -0.3, exactly 0 or missing hips select
    // the belly one.
    const bool on_back = hips && hips->forward().y > 0.0f;
    if (platform::Animator* animator = anim.get())
        animator->set_bool(on_back ? k_get_up_from_back : k_get_up_from_belly, true);

    if (platform::CapsuleCollider* capsule = enemy_collider.get()) capsule->set_enabled(true);
    if (is_player()) {
        // start_ragdoll set the agent's speed to 0. Only the player's is restored here; in this
        // class an AI character regains its pace through on_enable or patrolling_now.
        if (platform::NavMeshAgent* a = agent.get()) a->speed = k_player_agent_pace;
    }
}

// The root's own body and capsule are not in these lists, so callers switch them separately.
void RagdollHelper::setKinematic(bool newValue) {
    for (const auto& ref : components)
        if (platform::RigidBody* body = ref.get()) body->set_is_kinematic(newValue);
    for (const auto& ref : colliders)
        if (platform::Collider* collider = ref.get()) collider->set_enabled(!newValue);
}

void RagdollHelper::optimised_set_kinematic() {
    components.clear();
    colliders.clear();
    // With no skeleton yet, both lists stay empty, which is the sign start uses to gather again.
    if (transform().child_count() == 0) return;
    const platform::GameObject& skeleton = transform().child(0)->game_object();
    std::vector<platform::RigidBody*> bodies;
    skeleton.get_components_in_children(bodies, true);
    for (platform::RigidBody* body : bodies)
        components.emplace_back(body);
    std::vector<platform::Collider*> found;
    skeleton.get_components_in_children(found, true);
    for (platform::Collider* collider : found)
        colliders.emplace_back(collider);
}

void RagdollHelper::recover_ragdoll(int damage) {
    start_routine(recover_ragdoll_after(damage));
}

platform::Routine RagdollHelper::recover_ragdoll_after(int damage) {
    co_await platform::wait_seconds(damage >= k_lethal_damage ? k_lethal_recover_after : k_recover_after);
    // Health is resolved after the wait, so a component gone by then is skipped.
    if (Generic_Health_System* health = health_system.get()) health->health_system_ai_ragdoll(damage);
}

// Also reached by name, from ragdoll_to_anim_with_time and struck_by, so those strings must match
// the name registered in declare.
void RagdollHelper::player_retrive() {
    set_ragdolled(false);
}

void RagdollHelper::ragdoll_to_anim_with_time() {
    invoke("player_retrive", k_recover_after);
}

void RagdollHelper::delay() {
    if (platform::Animator* animator = anim.get()) {
        animator->set_layer_weight(1, 1.0f);
        animator->set_layer_weight(2, 1.0f);
    }
}

void RagdollHelper::patrolling_now() {
    if (!is_ai_character()) return;
    if (EnemySubscribe* brain = enemy_script.get()) brain->set_enabled(true);
    if (platform::NavMeshAgent* a = agent.get()) a->speed = k_walk_pace;
}

void RagdollHelper::throw_body(platform::Vec3 velocity_change) {
    if (state == RagdollState::ragdolled) {
        for (const auto& ref : components)
            if (platform::RigidBody* body = ref.get())
                body->add_force(velocity_change, platform::ForceMode::velocity_change);
        return;
    }
    // Kept throws add up, also during the blend: 3 m/s and then 2 m/s in the same direction give
    // the next ragdoll 5.
    pending_throw_ += velocity_change;
}

platform::Transform* RagdollHelper::bone(platform::HumanBone which) const {
    const platform::Humanoid* humanoid = humanoid_.get();
    return humanoid ? humanoid->bone(which) : nullptr;
}

platform::Vec3 RagdollHelper::bone_position(platform::HumanBone which) const {
    const platform::Transform* t = bone(which);
    // Without a humanoid or that bone, the root's position stands in, so callers need no null
    // check.
    return t ? t->position() : transform().position();
}

platform::Vec3 RagdollHelper::feet_midpoint(platform::HumanBone left, platform::HumanBone right) const {
    return 0.5f * (bone_position(left) + bone_position(right));
}

void RagdollHelper::set_root_layer(const char* layer_name) {
    const int layer = platform::engine().layers().index(layer_name);
    // A negative index leaves the current layer unchanged.
    if (layer >= 0) game_object().set_layer(layer);
}

void RagdollHelper::set_get_up_bools(bool belly, bool back) {
    platform::Animator* animator = anim.get();
    if (!animator) return;
    // Both bools are cleared at start, at switch-on and after the blend, so an old get-up request
    // does not linger into the next fall.
    animator->set_bool(k_get_up_from_belly, belly);
    animator->set_bool(k_get_up_from_back, back);
}

}  // namespace ai
