#pragma once
// Base of everything that lives in a scene (game objects and components): a name and a
// life token that weak handles watch, so a handle reads empty once its target is gone.

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

class Object {
public:
    explicit Object(std::string name = {}) : _name(std::move(name)) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // True from the moment Destroy() was called until the object is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Deferred destruction: the object (with its children, or the component) is freed at the
    // end of the current frame. Safe to call more than once and on nullptr.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* comp);

protected:
    friend class ObjectLife;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
    bool _destroying = false;

private:
    std::string _name;
};

// Weak handle to a scene object or component. Reads as empty (nullptr, false) once the target
// has been destroyed; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    void Reset(T* target = nullptr) {
        _target = target;
        _life = target ? LifeOf(target) : std::weak_ptr<char>{};
    }
    T* get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    static std::weak_ptr<char> LifeOf(const Object* obj);
    T* _target = nullptr;
    std::weak_ptr<char> _life;
};

class ObjectLife {
public:
    static std::weak_ptr<char> Of(const Object* obj) { return obj->_life; }
    static void End(Object* obj) { obj->_life.reset(); }
};

template <class T>
std::weak_ptr<char> Ref<T>::LifeOf(const Object* obj) {
    return ObjectLife::Of(obj);
}

}  // namespace engine
