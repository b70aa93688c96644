/*
 * Supplies the default log text of states, taken from the object's most derived type.
 */
#include "gameplay/core/framework/State.h"

#include <typeinfo>

#include "gameplay/core/framework/TypeName.h"

namespace Game::Core {

std::string State::ToString() const { return Injection::TypeName(typeid(*this)); }

}  // namespace Game::Core
