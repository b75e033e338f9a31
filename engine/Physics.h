#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Collider.h"
#include "engine/ColliderGrid.h"
#include "engine/Object.h"
#include "engine/Ray.h"

namespace engine {

class World;

// The world's physics: ray queries against colliders, the layer collision matrix, and the
// contact step. There are no dynamics; movement comes from CharacterMover and from the game.
//
// Contacts are computed once per frame in the Begin phase (before any behaviour runs), so they
// describe where things stood after the previous frame. Pairs where at least one collider is a
// trigger report trigger contacts when they overlap; pairs of solid colliders report collisions
// when they touch and at least one of them is a character mover or belongs to a rigid body.
// Exits come before enters, each in the order of the pair's instance ids. A collider that stops
// taking part while in contact (disabled, deactivated, destroyed) produces its exits at once.
// Only pairs where at least one object carries a contact listener are tracked, so a listener
// added to an object already touching something hears the enter on the next contact step.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // Solid colliders closer than this count as touching.
    static constexpr float kContactOffset = 0.01f;

    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The nearest collider the ray enters within maxDistance. A ray starting inside a shape
    // passes out of it without hitting it, so a pointer ray from a camera inside a large volume
    // still finds the slot below.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true) const;
    // Every collider the ray enters within maxDistance, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                       std::uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true) const;

    // Sets whether colliders on two layers meet (in queries of movers and in contacts).
    void SetLayersCollide(int a, int b, bool collide);
    // Whether colliders on two layers meet; all do unless told otherwise.
    bool LayersCollide(int a, int b) const;

    // Every collider taking part now, in order of enabling.
    std::vector<Collider*> Colliders() const;
    // Calls visit for each solid collider on a layer meeting the given one whose bounding ball
    // may lie within reach of the center (a superset of those that do), in order of enabling:
    // what a mover on that layer may run into there. One may have stopped taking part since
    // (a destruction requested this frame), so check IsLive. Visit only reads: it neither asks
    // physics again nor switches colliders on or off.
    template <class Visit>
    void ForEachSolidNear(int layer, const glm::vec3& center, float reach, Visit&& visit) const {
        const ColliderGrid::Bits* mask = SolidMask(layer);
        if (!mask)
            return;
        grid_.Query(center, reach, *mask, [&](std::size_t i) {
            if (Collider* collider = colliders_[i].Get())
                visit(*collider);
        });
    }
    // Calls visit for each collider taking part, in order of enabling, without gathering them
    // first.
    template <class F>
    void ForEachCollider(F&& visit) const {
        for (const Ref<Collider>& collider : colliders_)
            if (Collider* live = collider.Get(); live && IsTakingPart(*live))
                visit(*live);
    }

private:
    friend class Collider;

    struct Contact {
        Ref<Collider> first;  // the lower instance id
        Ref<Collider> second;
        bool trigger = false;
        glm::vec3 point{0.f};
        glm::vec3 normal{0.f};  // away from second, towards first
    };
    struct Delivery {
        Contact contact;
        bool enter = false;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // A collider changed its layer or trigger flag.
    void CollidersChanged() { ++changes_; }
    // A collider in the grid moved; it is placed again before the next query.
    void ColliderMoved(std::size_t gridIndex) { movedColliders_.push_back(gridIndex); }
    // Brings the grid up to date and returns the bits of the solid colliders meeting the
    // layer; nullptr for a layer out of range.
    const ColliderGrid::Bits* SolidMask(int layer) const;
    void UpdateGrid() const;
    void RebuildGrid() const;
    void PlaceInGrid(std::size_t gridIndex, Collider& collider) const;
    void StepContacts();
    // Whether any collider taking part has a listener on its object.
    bool AnyColliderHeard() const;
    std::map<PairKey, Contact> FindContacts() const;
    template <class OnHit>
    void CastEach(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
                  OnHit onHit) const;
    void Deliver(const Contact& contact, bool enter);
    void DeliverNow(const Contact& contact, bool enter);

    World& world_;
    int hook_ = 0;
    static bool IsTakingPart(const Collider& collider);

    std::vector<Ref<Collider>> colliders_;
    std::array<std::uint32_t, 32> layerMatrix_;
    std::uint64_t changes_ = 0;  // counts registrations, layer and trigger changes
    // The solid colliders by where they stand, numbered by their place in colliders_: made
    // again when colliders_ or layers change, kept current by the colliders telling of moves.
    mutable ColliderGrid grid_;
    mutable std::uint64_t gridChanges_ = ~std::uint64_t{0};  // changes_ it was made at
    mutable std::vector<std::size_t> movedColliders_;        // to place again
    // SolidMask per layer, with changes_ it was made at.
    struct SolidBits {
        std::uint64_t changes = ~std::uint64_t{0};
        ColliderGrid::Bits bits;
    };
    mutable std::array<SolidBits, 32> solidMasks_;
    // AnyColliderHeard, with the counts it was found at.
    struct HeardCheck {
        std::uint64_t changes = ~std::uint64_t{0};
        std::uint64_t structure = ~std::uint64_t{0};
        bool heard = false;
    };
    mutable HeardCheck heardCheck_;
    std::map<PairKey, Contact> contacts_;
    std::deque<Delivery> deliveries_;
    bool delivering_ = false;
};

}  // namespace engine
