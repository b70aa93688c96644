#pragma once
// Readable names of C++ types for log lines and error messages ("Game::States::GameLoadState").

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Injection {

std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

}  // namespace Injection
