/*
 * Passes each call straight on to the engine's log, adding no state or filtering.
 */
#include "gameplay/core/framework/Log.h"

#include "engine/core/Log.h"

namespace Game {

void Log::Info(std::string_view message) { engine::Log::Info(message); }

void Log::Exception(const std::exception& exception) { engine::Log::Exception(exception); }

}  // namespace Game
