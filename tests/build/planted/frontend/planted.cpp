// Not built: the include check's own test plants this include and expects it to be caught.
#include "platform/ui/ui_system.h"  // allowed: the window draws the UI model
#include "traffic/path_maker.h"     // the window reaching into the game
#include <SDL.h>                    // allowed: the window wraps SDL
