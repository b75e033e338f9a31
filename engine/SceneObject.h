#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/BlockPool.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class World;

namespace detail {
// Whether a behaviour of this exact type is a T. Searches ask it of every component they pass,
// so each thread keeps the answers it has worked out by a cast, one per exact type.
template <class T, class From>
bool CanBe(const std::type_info& exact, const From& sample) {
    // A search meets runs of one type (a figure's shapes), so the last answer comes first.
    thread_local const std::type_info* lastType = nullptr;
    thread_local bool lastAnswer = false;
    if (&exact == lastType)
        return lastAnswer;
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const auto found = known.find(&exact);
    bool is;
    if (found != known.end()) {
        is = found->second;
    } else {
        is = dynamic_cast<const T*>(&sample) != nullptr;
        known.emplace(&exact, is);
    }
    lastType = &exact;
    lastAnswer = is;
    return is;
}

// The behaviour as a T, or nullptr: its own type is told at once, others by the answers above.
template <class T>
T* ComponentAs(Behaviour* behaviour) {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Behaviour>) {
        return behaviour;
    } else {
        const std::type_info& exact = typeid(*behaviour);
        if constexpr (std::is_base_of_v<Behaviour, T>)
            if (&exact == &typeid(T))
                return static_cast<T*>(behaviour);
        return CanBe<T>(exact, *behaviour) ? dynamic_cast<T*>(behaviour) : nullptr;
    }
}
}  // namespace detail

// An object in a scene: a name, an active flag, a place in a hierarchy, a transform and the
// behaviours attached to it. Create one through World::CreateObject; its scene owns it.
class SceneObject : public Object {
public:
    SceneObject(World& world, Scene& scene, std::string name);
    ~SceneObject() override;

    // Made and deleted by the hundred as champions and shots come and go.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        BlockPool::Give(block, size);
    }

    World& GetWorld() const { return world_; }
    // The scene this object belongs to (its root's scene).
    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // The object's own active flag.
    bool IsActiveSelf() const { return activeSelf_; }
    // Active itself and all its ancestors active.
    bool IsActiveInHierarchy() const;
    // Switches the object on or off; behaviours below get OnEnable / OnDisable as due.
    void SetActive(bool active);

    // The parent, or nullptr for a root object.
    SceneObject* Parent() const { return parent_; }
    // Children in order.
    const ObjectList& Children() const { return children_; }
    // Moves the object under a new parent (nullptr: to the root of the parent's scene).
    // With keepWorldPose the world position, rotation and scale stay as they are.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // The topmost ancestor (the object itself for a root).
    SceneObject& Root();
    // A descendant by path of names ("Body/Arm/Hand"), or nullptr.
    SceneObject* FindChild(std::string_view path) const;
    // Index among the parent's children (or the scene's roots).
    int SiblingIndex() const;

    // Attaches a new behaviour. Its OnCreate and OnEnable run at once when the object is active
    // (or when an open construction scope closes).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // The first attached behaviour of type T (destroyed ones pending deletion included), or
    // nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (T* typed = detail::ComponentAs<T>(component.get()))
                return typed;
        return nullptr;
    }
    // Every attached behaviour of type T, in order of attachment.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (T* typed = detail::ComponentAs<T>(component.get()))
                found.push_back(typed);
        return found;
    }
    // The first T on this object or below it (pre-order); inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy())
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (SceneObject* child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    // Every T on this object and below it, in pre-order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The first T on this object or above it.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* object = this; object; object = object->parent_)
            if (T* found = object->GetComponent<T>())
                return found;
        return nullptr;
    }
    // The attached behaviours as plain pointers, walked in place of the owning list.
    class ComponentView;
    // Every attached behaviour, in order of attachment: a view, walked without a copy, so
    // nothing may be attached while it is walked.
    ComponentView Components() const;

    // Keeps this object's hierarchy alive across single scene loads (moves its root to the
    // world's persistent scene).
    void MarkSurviveSceneLoads();
    // Requests the destruction of this object and everything below it at the end of the frame.
    void Destroy();
    // True once destruction has been requested.
    bool IsDestroying() const { return destroying_; }
    // Changes whenever a behaviour is attached to this object or removed from it, so what was
    // found among its behaviours can be kept until then.
    std::uint64_t ComponentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Scene;

    void Attach(std::unique_ptr<Behaviour> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy())
            return;
        for (T* own : GetComponents<T>())
            found.push_back(own);
        for (SceneObject* child : children_)
            child->CollectInChildren(found, includeInactive);
    }

    static constexpr std::size_t kNotDetaching = ~std::size_t{0};
    // The room an object's first behaviour or child makes for its kind.
    static constexpr std::size_t kFewComponents = 4;
    static constexpr std::size_t kFewChildren = 4;

    World& world_;
    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    SceneObject* parent_ = nullptr;
    ObjectList children_;
    // In order of attachment; a few of them at a time come from the pool.
    using ComponentList =
        std::vector<std::unique_ptr<Behaviour>, PoolAllocator<std::unique_ptr<Behaviour>>>;
    ComponentList components_;
    std::uint64_t componentsVersion_ = 0;
    // Its place in the pre-order of a subtree the world is deleting; kNotDetaching otherwise.
    std::size_t detachRank_ = kNotDetaching;
};

// A hand-made view rather than a ranges adaptor: every compiler the project supports builds it
// (clang 14 cannot compile the standard library's views).
class SceneObject::ComponentView {
public:
    using Owned = ComponentList;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Behaviour*;
        using difference_type = std::ptrdiff_t;
        using pointer = Behaviour* const*;
        using reference = Behaviour*;

        Iterator() = default;
        explicit Iterator(Owned::const_iterator at) : at_(at) {}
        Behaviour* operator*() const { return at_->get(); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        Owned::const_iterator at_{};
    };

    explicit ComponentView(const Owned& owned) : owned_(&owned) {}
    Iterator begin() const { return Iterator(owned_->begin()); }
    Iterator end() const { return Iterator(owned_->end()); }

private:
    const Owned* owned_;
};

inline SceneObject::ComponentView SceneObject::Components() const {
    return ComponentView(components_);
}

}  // namespace engine
