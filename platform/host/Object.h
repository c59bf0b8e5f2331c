#pragma once

#include <memory>
#include <string>

namespace engine {
class Lifecycle;
}

namespace platform {

// Base of everything that lives in the scene and can be referred to by handle: scene objects and
// components. The engine owns every Object through a shared_ptr that it never hands out; handles
// hold only a weak reference, so they read as none once the object is gone.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the moment the engine starts tearing this object down; handles read as none from
    // then on even while the memory is still held by a call in progress.
    bool destroyed() const { return destroyed_; }

private:
    friend class engine::Lifecycle;
    bool destroyed_ = false;
};

}  // namespace platform
