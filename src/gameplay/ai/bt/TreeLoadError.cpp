/*
 * Formats the fault into one message and keeps its parts for separate reading.
 */
#include "gameplay/ai/bt/TreeLoadError.h"

namespace BehaviourTreeAI {

namespace {
std::string Describe(const std::string& asset, const std::string& nodePath, const std::string& problem) {
    std::string text = "behaviour tree \"" + asset + "\"";
    if (!nodePath.empty()) text += ", node " + nodePath;
    return text + ": " + problem;
}
}  // namespace

// The base class is initialised before the members, so Describe reads asset and nodePath before
// they are moved from.
TreeLoadError::TreeLoadError(std::string asset, std::string nodePath, const std::string& problem)
    : std::runtime_error(Describe(asset, nodePath, problem)),
      _asset(std::move(asset)),
      _nodePath(std::move(nodePath)),
      _problem(problem) {}

}  // namespace BehaviourTreeAI
