/*
 * Makes the player's component types known to the registry, so that scene files can name them, and
 * registers the one animator behaviour they rely on.
 */
#include "player/player_components.h"

#include "platform/scene_file/component_registry.h"
#include "player/camera_shake_effect_action.h"
#include "player/cross_hair.h"
#include "player/crosshair_kick.h"
#include "player/fire_at_player_test_hook.h"
#include "player/free_look_cam.h"
#include "player/gun_on.h"
#include "player/handheldgun_bulletsshowcanvas.h"
#include "player/muzzle_impact_allguns.h"
#include "player/muzzleparticle_off.h"
#include "player/near_miss_volume.h"
#include "player/pause_functionality.h"
#include "player/player_tps_controller.h"
#include "player/pointer_up_down_script.h"
#include "player/protect_camera_from_wall_clip.h"
#include "player/reloading_exit_behaviour.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"
#include "player/timed_removal.h"
#include "player/touch_joystick_optimise.h"
#include "player/weapon_aim_alignment.h"

namespace player {

// A new player component needs its header included above and its own add here. No name is passed
// along with a type, so the registry has to get it from the type itself.
void register_player_components(platform::ComponentRegistry& registry) {
    registry.add<Player_Tps_Controller>();
    registry.add<ThirdPersonCharacter>();
    registry.add<ThirdPersonUserControl>();
    registry.add<FreeLookCam>();
    registry.add<ProtectCameraFromWallClip>();
    registry.add<NearMissVolume>();
    registry.add<CrossHair>();
    registry.add<Pause_functionality>();
    registry.add<Touch_joystick_optimise>();
    registry.add<camera_shake_effect_action>();
    registry.add<muzzleparticle_off>();
    registry.add<handheldgun_bulletsshowcanvas>();
    registry.add<Pointer_up_down_script>();
    registry.add<gun_on>();
    registry.add<muzzle_impact_allguns>();
    registry.add<TimedRemoval>();
    registry.add<CrosshairKick>();
    registry.add<WeaponAimAlignment>();
    registry.add<Fire_At_Player_Test_Hook>();
    // Registered apart from the components because it belongs to animator states and is bound by
    // name when an animator takes its controller. player_animator_controller() makes the same call
    // before loading, so it can run more than once and must tolerate that.
    register_reloading_exit_behaviour();
}

}  // namespace player
