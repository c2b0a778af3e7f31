#pragma once
// Locomotion tuning of an AI character, held by value in `EnemySubscribe.TP_character_ai`.

namespace ai {

struct ThirdPersonChAI {
    float m_MovingTurnSpeed = 360.0f;      // degrees per second of extra turn at full forward amount
    float m_StationaryTurnSpeed = 180.0f;  // ... when standing
    float m_JumpPower = 6.0f;              // m/s upwards (the AI never jumps; the step supports it)
    float m_GravityMultiplier = 2.0f;      // gravity factor while airborne
    float m_RunCycleLegOffset = 0.2f;      // run-cycle phase that picks the leading leg
    float m_MoveSpeedMultiplier = 1.0f;    // factor on the animation's root motion
    float m_AnimSpeedMultiplier = 1.0f;    // animator speed moving on the ground; the brain writes 1 or 1.2
    float m_GroundCheckDistance = 0.3f;    // metres of ground probe; changed while airborne

    static void declare_fields(auto& r) {
        r.field("m_MovingTurnSpeed", &ThirdPersonChAI::m_MovingTurnSpeed);
        r.field("m_StationaryTurnSpeed", &ThirdPersonChAI::m_StationaryTurnSpeed);
        r.field("m_JumpPower", &ThirdPersonChAI::m_JumpPower);
        r.field("m_GravityMultiplier", &ThirdPersonChAI::m_GravityMultiplier);
        r.field("m_RunCycleLegOffset", &ThirdPersonChAI::m_RunCycleLegOffset);
        r.field("m_MoveSpeedMultiplier", &ThirdPersonChAI::m_MoveSpeedMultiplier);
        r.field("m_AnimSpeedMultiplier", &ThirdPersonChAI::m_AnimSpeedMultiplier);
        r.field("m_GroundCheckDistance", &ThirdPersonChAI::m_GroundCheckDistance);
    }
};

}  // namespace ai
