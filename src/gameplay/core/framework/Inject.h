#pragma once
// The injection marker. A class lists the fields the injector fills, after its definition and
// at global scope:
//
//     class GameLoadState : public GameState {
//         HS_INJECTABLE;                           // lets the injector write the listed fields
//     private:
//         Game::Config::GameConfig* _config = nullptr;
//         ...
//     };
//     HS_INJECT_FIELDS(Game::States::GameLoadState, Game::States::GameState, _config, _context)
//
// Every marked field is a plain pointer `T*` and receives the context's object registered under
// exactly `T`. Only non-public fields take part: a marked public field is never written (the
// access is worked out by the compiler, not declared), a class's own private and protected
// fields are injected, and of the fields a class inherits only the protected ones are. Every
// class of an injectable chain names its direct base (`void` at the root) so that inherited
// fields are found; a class with nothing of its own still declares itself with no fields.

#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Injection {

// One injectable field of an exact run-time type `E`: its declared type and how to write it.
struct InjectField {
    std::type_index type;
    const char* name;
    const std::type_info* owner;  // the class that declares the field
    void (*set)(void* exact, void* value);
};

// Filled by HS_INJECT_FIELDS for each declaring class.
template <class C>
struct Fields {
    static constexpr bool declared = false;
    using BaseType = void;
};
// Access probes: neither is a friend of the probed class, so a member named through them is
// reachable only when it is public (Probe) or public or protected (ProtectedProbe, which
// derives from the class).
template <class C>
struct Probe {};
template <class C>
struct ProtectedProbe {};

template <class E, class C, class T>
void AddField(std::vector<InjectField>& out, bool inherited, T* C::*, const char* name, bool isPublic,
              bool isVisibleToDerived, void (*set)(void*, void*)) {
    if (isPublic) return;                          // public fields are never injected
    if (inherited && !isVisibleToDerived) return;  // private to a base class
    out.push_back(InjectField{std::type_index(typeid(T)), name, &typeid(C), set});
}

template <class E, class C>
void CollectChain(std::vector<InjectField>& out, bool inherited) {
    if constexpr (!std::is_void_v<C> && Fields<C>::declared) {
        static_assert(std::is_base_of_v<C, E> || std::is_same_v<C, E>);
        Fields<C>::template Collect<E>(out, inherited);
        CollectChain<E, typename Fields<C>::BaseType>(out, true);
    }
}

inline std::vector<InjectField> NoFields() { return {}; }

// The injectable fields of exact type E, own fields first, then inherited ones, each class's
// fields in the order they were listed.
template <class E>
std::vector<InjectField> CollectFields() {
    std::vector<InjectField> out;
    CollectChain<E, E>(out, false);
    return out;
}

}  // namespace Injection

#define HS_INJECT_PARENS ()
#define HS_INJECT_EXPAND(...) HS_INJECT_EXPAND3(HS_INJECT_EXPAND3(HS_INJECT_EXPAND3(__VA_ARGS__)))
#define HS_INJECT_EXPAND3(...) HS_INJECT_EXPAND2(HS_INJECT_EXPAND2(HS_INJECT_EXPAND2(__VA_ARGS__)))
#define HS_INJECT_EXPAND2(...) HS_INJECT_EXPAND1(HS_INJECT_EXPAND1(HS_INJECT_EXPAND1(__VA_ARGS__)))
#define HS_INJECT_EXPAND1(...) __VA_ARGS__
#define HS_INJECT_FOR_EACH(macro, ctx, ...) \
    __VA_OPT__(HS_INJECT_EXPAND(HS_INJECT_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
#define HS_INJECT_FOR_EACH_HELPER(macro, ctx, a1, ...) \
    macro(ctx, a1) __VA_OPT__(HS_INJECT_FOR_EACH_AGAIN HS_INJECT_PARENS(macro, ctx, __VA_ARGS__))
#define HS_INJECT_FOR_EACH_AGAIN() HS_INJECT_FOR_EACH_HELPER

#define HS_INJECT_PUBLIC_PROBE(C, field)          \
    template <class X>                            \
    static constexpr bool hs_##field = requires { \
        &X::field;                                \
    };
#define HS_INJECT_PROTECTED_PROBE(C, field)       \
    template <class X = ProtectedProbe>           \
    static constexpr bool hs_##field = requires { \
        &X::field;                                \
    };
#define HS_INJECT_COLLECT(C, field)                                                                 \
    ::Injection::AddField<E, C>(                                                                    \
        out, inherited, &C::field, #field, ::Injection::Probe<C>::template hs_##field<C>,           \
        ::Injection::ProtectedProbe<C>::template hs_##field<>, [](void* exact, void* value) {       \
            using FieldT =                                                                          \
                std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<C&>().field)>>; \
            static_cast<C*>(static_cast<E*>(exact))->field = static_cast<FieldT*>(value);           \
        });

// Inside the class body: lets the injector reach the class's non-public fields.
#define HS_INJECTABLE \
    template <class>  \
    friend struct ::Injection::Fields

// At global scope after the class: the class, its direct base (or void) and its marked fields.
#define HS_INJECT_FIELDS(C, BASE, ...)                                                   \
    template <>                                                                          \
    struct Injection::Probe<C> {                                                         \
        HS_INJECT_FOR_EACH(HS_INJECT_PUBLIC_PROBE, C, __VA_ARGS__)                       \
    };                                                                                   \
    template <>                                                                          \
    struct Injection::ProtectedProbe<C> : C {                                            \
        HS_INJECT_FOR_EACH(HS_INJECT_PROTECTED_PROBE, C, __VA_ARGS__)                    \
    };                                                                                   \
    template <>                                                                          \
    struct Injection::Fields<C> {                                                        \
        static constexpr bool declared = true;                                           \
        using BaseType = BASE;                                                           \
        template <class E>                                                               \
        static void Collect([[maybe_unused]] std::vector<::Injection::InjectField>& out, \
                            [[maybe_unused]] bool inherited) {                           \
            HS_INJECT_FOR_EACH(HS_INJECT_COLLECT, C, __VA_ARGS__)                        \
        }                                                                                \
    };
