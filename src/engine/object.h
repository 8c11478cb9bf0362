#pragma once
#include <memory>
#include <string>

namespace fontanal::engine {

// Base of everything that can be destroyed while others still point at it.
// A Ref<T> knows when its target is gone, so watchers never read freed memory.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True once destroy() was called on it (it stays findable until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

 private:
  template <class T>
  friend class Ref;
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<char> life_;
  bool destroyRequested_ = false;
};

// Weak handle to an Object: get() is null once the object has been freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life_;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<char> life_;
  T* ptr_ = nullptr;
};

}  // namespace fontanal::engine
