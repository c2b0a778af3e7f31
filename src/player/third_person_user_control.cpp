/*
 * Turns player input into one ThirdPersonCharacter::Move call per physics step. The camera
 * transform and the character are looked up once in start, and fixed_update works from those
 * stored references, using world axes when there is no camera.
 */
#include "player/third_person_user_control.h"

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/math/vector.h"
#include "player/pause_functionality.h"
#include "player/player_class_wide_state.h"
#include "player/player_knock_down.h"

using platform::Vec3;

void ThirdPersonUserControl::awake() {
    if (!tp_usercontrol) tp_usercontrol = this;
}

void ThirdPersonUserControl::start() {
    if (platform::Camera* camera = platform::main_camera()) {
        m_Cam = &camera->transform();
    } else {
        platform::log_warning(k_no_main_camera_warning);
    }
    m_Character = get_component<ThirdPersonCharacter>();
    ragdoll = get_component<platform::Humanoid>();
}

void ThirdPersonUserControl::fixed_update() {
    // Returning here skips the jump read as well as Move, so m_Jump is not set while knocked down
    // or paused.
    if (player::is_knocked_down(game_object()) || Pause_functionality::pause) return;
    const platform::Input& in = platform::input();
    if (!m_Jump) m_Jump = in.button_pressed_this_step("Jump");
    const float h = in.axis("Horizontal");
    const float v = in.axis("Vertical");
    const bool crouch = in.key("C");

    if (const platform::Transform* cam = m_Cam.get()) {
        const Vec3 forward = cam->forward();
        // Dropping y and normalising keeps camera pitch out of the speed: a forward of (0, -0.6,
        // 0.8) becomes (0, 0, 1), not a move of length 0.8.
        m_CamForward = platform::normalized(Vec3(forward.x, 0.0f, forward.z));
        const Vec3 right = cam->right();
        // Running always goes ahead along the camera at full input: the vertical axis is ignored and
        // the move doubled.
        m_Move = PlayerClassWideState::run_player ? (m_CamForward + h * right) * 2.0f
                                                  : v * m_CamForward + h * right;
    } else {
        m_Move = v * platform::k_forward + h * platform::k_right;
    }
    // The move is not normalised, so v = 1 with h = 1 gives a length of about 1.41.
    if (ThirdPersonCharacter* character = m_Character.get()) character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}
