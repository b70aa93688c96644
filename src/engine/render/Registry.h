#pragma once
// Flat lists of live drawable components, so the renderer walks arrays instead of the scene
// tree. Components add themselves when created and remove themselves when freed (swap-remove,
// no allocation once the list has grown).

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class Registry {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* item, std::size_t& slot) {
        auto& list = items();
        slot = list.size();
        list.push_back(item);
    }
    static void Remove(T* item, std::size_t& slot) {
        auto& list = items();
        if (slot >= list.size() || list[slot] != item) return;
        T* last = list.back();
        list[slot] = last;
        last->_registrySlot = slot;
        list.pop_back();
        slot = static_cast<std::size_t>(-1);
    }
};

}  // namespace engine
