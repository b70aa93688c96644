#pragma once
// A vector a class reuses as working storage from call to call: it starts with room for N
// elements, and a copy (a behaviour-tree task cloned from its blueprint) starts empty with the
// same room instead of copying the contents, so filling it during play allocates nothing until
// it outgrows that room.

#include <cstddef>
#include <vector>

namespace engine {

template <class T, std::size_t N>
class ScratchVector : public std::vector<T> {
public:
    ScratchVector() { this->reserve(N); }
    ScratchVector(const ScratchVector&) : ScratchVector() {}
    ScratchVector& operator=(const ScratchVector&) {
        this->clear();
        return *this;
    }
};

}  // namespace engine
