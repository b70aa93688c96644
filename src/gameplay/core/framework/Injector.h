#pragma once
// Fills the marked fields of an object (see Inject.h) from a context, each field with the object
// registered under exactly the field's declared type. The field list of a type is worked out on
// its first injection and cached for the injector's life.

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Inject.h"

namespace Injection {

class Injector {
public:
    explicit Injector(Context* context) : _context(context) { _fieldsMap.reserve(100); }

    // Null is ignored. A field whose type is not registered fails the call at that field; the
    // fields before it stay set.
    template <class T>
    void Inject(T* object) {
        if (!object) return;
        void* exact = object;
        std::type_index type(typeid(T));
        if constexpr (std::is_polymorphic_v<T>) {
            exact = dynamic_cast<void*>(object);
            type = std::type_index(typeid(*object));
        }
        InjectExact(exact, type, type == std::type_index(typeid(T)) ? &CollectFields<T> : nullptr, typeid(T));
    }
    template <class T>
    void Inject(const std::shared_ptr<T>& object) {
        Inject(object.get());
    }

    // The cached field list of a type (empty before its first injection).
    const std::vector<InjectField>* CachedFields(std::type_index type) const;

private:
    friend class Context;
    void InjectExact(void* exact, std::type_index type, std::vector<InjectField> (*collect)(),
                     const std::type_info& staticType);

    Context* _context;
    std::unordered_map<std::type_index, std::vector<InjectField>> _fieldsMap;
};

}  // namespace Injection
