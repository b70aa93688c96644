#pragma once
// Why a behaviour-tree asset could not be loaded: the asset, the node (as a path from the root,
// "root.child.children[2]"; empty for faults of the file as a whole) and what is wrong there.

#include <stdexcept>
#include <string>

namespace BehaviourTreeAI {

class TreeLoadError : public std::runtime_error {
public:
    TreeLoadError(std::string asset, std::string nodePath, const std::string& problem);

    const std::string& asset() const { return _asset; }
    const std::string& nodePath() const { return _nodePath; }
    const std::string& problem() const { return _problem; }

private:
    std::string _asset;
    std::string _nodePath;
    std::string _problem;
};

}  // namespace BehaviourTreeAI
