#pragma once
// The gameplay scene's dependency container: one object per exact run-time type. Base types
// and interfaces are never keys, so `Get<Base>()` does not find a registered `Derived`.
// A child context starts as a snapshot of its parent; later registrations in either are not
// seen by the other.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/TypeName.h"

namespace Injection {

// A lookup of a type nobody registered (or whose scene object is gone).
class LookupError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class Context {
public:
    // One element of an Install/Uninstall list: an owned object (the context keeps it alive for
    // as long as it is registered) or a scene component (owned by its scene object).
    class Item {
    public:
        template <class T>
        Item(std::shared_ptr<T> owned) {
            Bind(owned.get());
            _owner = std::move(owned);
        }
        template <class T, class = std::enable_if_t<std::is_base_of_v<engine::Component, T>>>
        Item(T* component) {
            Bind(component);
            if (component) {
                _sceneObject.Reset(component);
                _isComponent = true;
                // A scene view installed through its base: scene views carry no marked fields.
                if (!_collect) _collect = &NoFields;
            }
        }
        Item(std::nullptr_t) {}
        // A plain object owned elsewhere (a controller registering itself in its own context).
        template <class T>
        static Item Borrow(T* object) {
            Item item(nullptr);
            item.Bind(object);
            return item;
        }
        std::type_index type() const { return _type; }
        bool empty() const { return _ptr == nullptr; }

    private:
        friend class Context;
        friend class Injector;
        template <class T>
        void Bind(T* p) {
            if (!p) return;
            if constexpr (std::is_polymorphic_v<T>) {
                _type = std::type_index(typeid(*p));
                _ptr = dynamic_cast<void*>(p);
            } else {
                _type = std::type_index(typeid(T));
                _ptr = p;
            }
            _collect = _type == std::type_index(typeid(T)) ? &CollectFields<T> : nullptr;
            _staticType = &typeid(T);
        }
        void* _ptr = nullptr;
        std::type_index _type = std::type_index(typeid(void));
        const std::type_info* _staticType = nullptr;
        std::vector<InjectField> (*_collect)() = nullptr;
        std::shared_ptr<void> _owner;
        engine::Ref<engine::Component> _sceneObject;  // reads empty once the component is destroyed
        bool _isComponent = false;
    };

    Context();
    // A child: a copy of the parent's registrations with itself registered as `Context`. The
    // copied objects stay owned by the parent, which must outlive the child.
    explicit Context(const Context& parent);
    Context& operator=(const Context&) = delete;

    // Registers each object under its exact run-time type, replacing an earlier object of
    // that type; a null element stops the call there with an error.
    void Install(std::initializer_list<Item> objects);
    void Install(const std::vector<Item>& objects);
    // Removes the entry of each object's exact type, whatever object is registered there.
    void Uninstall(std::initializer_list<Item> objects);
    // Injects every registered object, in registration order, with the registered Injector.
    void ApplyInstall();

    template <class T>
    T* Get() const {
        return static_cast<T*>(GetRaw(std::type_index(typeid(T))));
    }
    // The object registered under exactly `type`; throws LookupError when there is none.
    void* GetRaw(std::type_index type) const;
    bool Has(std::type_index type) const;
    template <class T>
    bool Has() const {
        return Has(std::type_index(typeid(T)));
    }
    std::size_t Count() const { return _order.size(); }

private:
    friend class Injector;
    void InstallOne(const Item& item, std::size_t index);
    const Item* Find(std::type_index type) const;

    // Registration order is the enumeration order; a replaced object keeps its slot.
    std::vector<std::type_index> _order;
    std::unordered_map<std::type_index, Item> _objectsMap;
};

}  // namespace Injection
