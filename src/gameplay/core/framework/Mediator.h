#pragma once
// Binds a controller to the view it drives: Mediate stores the view and shows, Unmediate hides
// and forgets it. A mediator subscribes its handlers in Show and removes exactly those in Hide.
// `Mediator<>` is the untyped base a play state keeps its mediators as; `Mediator<View>` is the
// base of a concrete mediator.

namespace Game::Core::UI {

template <class T = void>
class Mediator;

template <>
class Mediator<void> {
public:
    virtual ~Mediator() = default;
    virtual void Unmediate() = 0;
};

template <class T>
class Mediator : public Mediator<void> {
public:
    void Mediate(T* view) {
        _view = view;
        Show();
    }
    void Unmediate() override {
        Hide();
        _view = nullptr;
    }

protected:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    T* _view = nullptr;
};

}  // namespace Game::Core::UI
