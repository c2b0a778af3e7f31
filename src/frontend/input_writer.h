#pragma once
// The device mapping writes through the engine layer's input writer (platform/input_script/input_writer.h);
// the names are kept here for the frontend's code.

#include "platform/input_script/input_writer.h"

namespace frontend {

using platform::EngineInputWriter;
using platform::InputWriter;
using platform::StickRole;

}  // namespace frontend
