#include "player/player_components.h"

#include "platform/scene_file/component_registry.h"
#include "player/cross_hair.h"
#include "player/free_look_cam.h"
#include "player/pause_functionality.h"
#include "player/player_tps_controller.h"
#include "player/protect_camera_from_wall_clip.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"
#include "player/touch_joystick_optimise.h"

namespace player {

void register_player_components(platform::ComponentRegistry& registry) {
    registry.add<Player_Tps_Controller>();
    registry.add<ThirdPersonCharacter>();
    registry.add<ThirdPersonUserControl>();
    registry.add<FreeLookCam>();
    registry.add<ProtectCameraFromWallClip>();
    registry.add<CrossHair>();
    registry.add<Pause_functionality>();
    registry.add<Touch_joystick_optimise>();
}

}  // namespace player
