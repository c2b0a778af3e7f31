#pragma once
// Reads the move stick and the jump, run and crouch inputs once per physics step and hands a
// camera-relative move to ThirdPersonCharacter.

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/types.h"
#include "player/third_person_character.h"

class ThirdPersonUserControl : public platform::Behaviour {
    BOROUGH_COMPONENT(ThirdPersonUserControl)
public:
    static inline platform::Ref<ThirdPersonUserControl> tp_usercontrol;  // first instance wins

    platform::Ref<ThirdPersonCharacter> m_Character;
    platform::Ref<platform::Transform> m_Cam;  // none: world axes
    platform::Vec3 m_CamForward{0.0f};
    platform::Vec3 m_Move{0.0f};
    bool m_Jump = false;  // latched until the next Move
    // The player's ragdoll state: its skeleton's bones turn dynamic while it lies as a ragdoll.
    platform::Ref<platform::Humanoid> ragdoll;

    static void declare(auto& t) {
        t.field("m_Character", &ThirdPersonUserControl::m_Character);
        t.field("m_Cam", &ThirdPersonUserControl::m_Cam);
        t.field("m_CamForward", &ThirdPersonUserControl::m_CamForward);
        t.field("m_Move", &ThirdPersonUserControl::m_Move);
        t.field("m_Jump", &ThirdPersonUserControl::m_Jump);
        t.field("ragdoll", &ThirdPersonUserControl::ragdoll);
    }

    void awake() override;
    void start() override;
    void fixed_update() override;
};

inline constexpr const char* k_no_main_camera_warning =
    "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
    "camera-relative controls.";
