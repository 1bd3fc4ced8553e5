#pragma once
// The callable a tween or a sequence step calls back: a `void()` callable kept inside the record
// itself when its captures fit in CAPACITY bytes, and on the heap only beyond. std::function keeps
// two pointers' worth in place, so a completion that captures a few references and a callback of
// its own (a handed-over item landing on a pile, then telling its controller) allocated in a
// frame that makes nothing; this room holds such a capture, a std::function among it.
// Move-only: a tween's callback has one owner.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class TweenCallback {
public:
    static constexpr size_t CAPACITY = 56;  // with the operations' pointer: one cache line

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> && std::is_invocable_r_v<void, std::decay_t<F>&>)
    TweenCallback(F&& fn) {  // NOLINT(google-explicit-constructor): takes lambdas as std::function does
        using Fn = std::decay_t<F>;
        // An empty std::function (or a null function pointer) makes an empty callback.
        if constexpr (requires { fn == nullptr; }) {
            if (fn == nullptr) return;
        }
        if constexpr (FitsInPlace<Fn>()) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(fn));
            _ops = &IN_PLACE<Fn>;
        } else {
            ::new (static_cast<void*>(_storage)) Fn*(new Fn(std::forward<F>(fn)));
            _ops = &ON_HEAP<Fn>;
        }
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    void operator()() { _ops->call(_storage); }
    void swap(TweenCallback& other) noexcept {
        TweenCallback kept(std::move(other));
        other = std::move(*this);
        *this = std::move(kept);
    }

private:
    struct Ops {
        void (*call)(void* storage);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };
    template <class Fn>
    static constexpr bool FitsInPlace() {
        return sizeof(Fn) <= CAPACITY && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }
    template <class Fn>
    static constexpr Ops IN_PLACE{
        [](void* s) { (*std::launder(static_cast<Fn*>(s)))(); },
        [](void* from, void* to) noexcept {
            Fn* f = std::launder(static_cast<Fn*>(from));
            ::new (to) Fn(std::move(*f));
            f->~Fn();
        },
        [](void* s) noexcept { std::launder(static_cast<Fn*>(s))->~Fn(); },
    };
    template <class Fn>
    static constexpr Ops ON_HEAP{
        [](void* s) { (**std::launder(static_cast<Fn**>(s)))(); },
        [](void* from, void* to) noexcept { ::new (to) Fn*(*std::launder(static_cast<Fn**>(from))); },
        [](void* s) noexcept { delete *std::launder(static_cast<Fn**>(s)); },
    };

    void Take(TweenCallback& other) noexcept {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = other._ops;
        other._ops = nullptr;
    }
    void Reset() noexcept {
        if (!_ops) return;
        const Ops* ops = _ops;
        _ops = nullptr;
        ops->destroy(_storage);
    }

    alignas(std::max_align_t) unsigned char _storage[CAPACITY];
    const Ops* _ops = nullptr;
};

}  // namespace engine
