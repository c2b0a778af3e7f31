#pragma once
// Reads animator controllers from JSON (assets/animators/*.json). A bad file is refused whole, with
// its name, the layer / state / field and what is wrong; nothing half-built is returned.
//
// {
//   "name": "player",                                   optional; defaults to the file's stem
//   "parameters": [{"name": "Forward", "type": "float", "default": 0}, ...],   bool | int | float
//   "layers": [{
//     "name": "Base", "weight": 1, "default_state": "Grounded",
//     "states": [
//       {"name": "Shoot", "tag": "Attack", "behaviours": ["reload_exit"],
//        "clip": {"length": 0.5, "loop": false, "speed": 1, "root_motion": [0, 0, 1.2],
//                 "events": [{"name": "Shoot_Event", "time": 0.3, "int": 2}]}},      int | float | string
//       {"name": "Grounded",
//        "blend": {"parameters": ["Turn", "Forward"], "loop": true,              one or two parameters
//                  "clips": [{"position": [0, 1], "length": 1, "root_motion": [0, 0, 1.5]}, ...]}}
//     ],
//     "transitions": [
//       {"from": "Shoot", "to": "Grounded", "exit_time": 0.9, "duration": 0.1,
//        "conditions": [{"parameter": "Fire", "mode": "false"}]},  true | false | greater | less | equals |
//        not_equals
//       {"any_state": true, "to": "Shoot", "conditions": [...], "can_transition_to_self": false}
//     ]
//   }]
// }

#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/animator_controller.h"

namespace platform {

struct AnimatorControllerLoad {
    std::shared_ptr<const AnimatorController> controller;  // null on failure
    std::string error;                                     // empty on success

    explicit operator bool() const { return controller != nullptr; }
};

// `source_name` (usually the file path) prefixes every error and gives the default controller name.
AnimatorControllerLoad parse_animator_controller(std::string_view json_text, std::string_view source_name);
AnimatorControllerLoad load_animator_controller(const std::string& path);

}  // namespace platform
