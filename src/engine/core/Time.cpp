/*
 * Reads the current engine's clock, or gives 0.0 without one.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

double Time::realtimeSinceStartup() { return Engine::HasCurrent() ? Engine::Current().clock().Now() : 0.0; }

}  // namespace engine
