#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/host/Object.h"

namespace platform {

// A liveness-checked reference to a scene object, a component or a part of one (a transform).
// It reads as none once its owner has been destroyed: the engine's liveness test. Copies are
// cheap and never keep the owner alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // Refers to `target`, which lives exactly as long as `owner`.
    Ref(const Object& owner, T* target) : life_(owner.weak_from_this()), owner_(&owner), ptr_(target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), owner_(other.owner_), ptr_(other.ptr_) {}

    T* get() const {
        if (ptr_ == nullptr || life_.expired() || owner_->destroyed()) return nullptr;
        return ptr_;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    template <class U = T>
    requires(!std::is_void_v<U>) U& operator*() const { return *get(); }

    // Identity comparison, independent of liveness (a destroyed target still equals itself). The
    // owner's lifetime takes part, as a generation would: memory that a new object took over once
    // the old one was gone holds another object, and a handle to the old one never equals it.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(other.ptr_) &&
               !life_.owner_before(other.life_) && !other.life_.owner_before(life_);
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The same target seen as another type, or none when it is not one.
    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (U* p = dynamic_cast<U*>(get())) {
            r.life_ = life_;
            r.owner_ = owner_;
            r.ptr_ = p;
        }
        return r;
    }

    void reset() { *this = Ref(); }

private:
    template <class U>
    friend class Ref;

    std::weak_ptr<const Object> life_;
    const Object* owner_ = nullptr;
    T* ptr_ = nullptr;
};

// Reference to an Object-derived value, owned by itself.
template <class T>
requires std::is_base_of_v<Object, T> Ref<T> RefTo(T& target) {
    return Ref<T>(target, &target);
}

// Reference to what a lookup found, or none when it found nothing.
template <class T>
requires std::is_base_of_v<Object, T> Ref<T> RefOrNone(T* target) {
    return target != nullptr ? RefTo(*target) : Ref<T>();
}

}  // namespace platform
