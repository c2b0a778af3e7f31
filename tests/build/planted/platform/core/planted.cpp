// Not built: the include check's own test plants these includes and expects each to be caught.
#include "platform/math/types.h"           // allowed: core links math
#include "player/player_tps_controller.h"  // a game header inside the engine's core
#include <sqlite3.h>                       // the database library outside storage
