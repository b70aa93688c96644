#pragma once
// In-place array edits on vectors passed by reference.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Game::Utilities {

class ArrayUtils {
public:
    // Grows the array by `count` and writes up to `count` enumerated values after the old end.
    template <class T, class Range>
    static void AddRange(std::vector<T>& array, std::size_t count, const Range& values) {
        const std::size_t old = array.size();
        array.resize(old + count);
        std::size_t i = old;
        for (const auto& v : values) {
            if (i >= array.size()) break;
            array[i++] = v;
        }
    }
    template <class T>
    static void Add(std::vector<T>& array, const T& value) {
        array.push_back(value);
    }
    template <class T>
    static void RemoveAt(std::vector<T>& array, std::size_t index) {
        if (index < array.size()) array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
    }
    template <class T>
    static void Remove(std::vector<T>& array, const T& value) {
        auto it = std::find(array.begin(), array.end(), value);
        if (it != array.end()) array.erase(it);
    }
};

}  // namespace Game::Utilities
