#include "platform/ui/pointer_target.h"
