#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object is deleted.
struct Life {
    Object* object = nullptr;
};
}  // namespace detail

// The readable, namespace-qualified name of a type ("Orvane::Ads::Advertisements").
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

// Anything the engine hands out by handle: scene objects, behaviours, scenes and data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's name (scene objects and data assets; a behaviour shares its object's).
    virtual const std::string& GetName() const { return name_; }
    // Renames the object.
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // A number unique to this object for the whole run.
    std::uint64_t InstanceId() const { return id_; }
    // The text form used in log lines: "name (Type)".
    virtual std::string ToString() const;

    // The token that handles share; engine use.
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<detail::Life> life_;
};

// A weak handle to an engine object. It reads as empty once the object has been deleted, so
// "a destroyed object counts as none". Destruction requested during a frame is carried out at
// the end of that frame; until then the handle still resolves (see World::Destroy).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object)
            life_ = static_cast<const Object*>(object)->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it has been deleted (or for an empty handle).
    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Empties the handle.
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Handles compare by the object they resolve to; all dead handles equal none.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
