/*
 * Runs ray queries over the registered colliders and, once per frame, turns touching pairs into
 * enter and exit calls on listeners. Registrations, layer changes and trigger changes raise
 * changes_; the grid, the solid mask of each layer and the heard check compare their stored count
 * with it and are made again only when asked for. StepContacts compares freshly found pairs with
 * those tracked in contacts_. Both it and Unregister hand the differences to Deliver, whose queue
 * keeps nested calls in order.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <exception>

#include "engine/CharacterMover.h"
#include "engine/ContactListener.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < 32;
}

bool NearerFirst(const RaycastHit& a, const RaycastHit& b) {
    // Equal distances are settled by instance id, so the order of hits does not depend on the
    // order of registration.
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.collider->InstanceId() < b.collider->InstanceId();
}

// Whether solid contacts of this collider are reported at all.
bool ReportsCollisions(Collider& collider) {
    return dynamic_cast<CharacterMover*>(&collider) != nullptr ||
           collider.AttachedRigidBody() != nullptr;
}

// Calls the listeners on self's object, telling them about other.
template <class Call>
void NotifyListeners(const Ref<Collider>& self, const Ref<Collider>& other, Call call) {
    // Deliveries can wait in the queue and the other side's listeners may run first, so either
    // collider may be gone by now.
    if (!self || !other)
        return;
    // Handles, because a listener may destroy things (outside a frame even at once).
    std::vector<Ref<Behaviour>> listeners;
    for (Behaviour* behaviour : self->GetSceneObject().Components())
        if (dynamic_cast<ContactListener*>(behaviour))
            listeners.emplace_back(behaviour);
    for (const Ref<Behaviour>& listener : listeners) {
        // Checked again before each call, because the listener before may have disabled or
        // destroyed this one, or deleted the other collider.
        if (!listener || !other || !listener->IsActiveAndEnabled() ||
            listener->GetSceneObject().IsDestroying())
            continue;
        try {
            call(*dynamic_cast<ContactListener*>(listener.Get()), *other);
        } catch (const std::exception& e) {
            Log::Error(listener->ToString() + " failed on a contact: " + e.what());
        }
    }
}

}  // namespace

Physics::Physics(World& world) : world_(world) {
    layerMatrix_.fill(kAllLayers);
    hook_ = world_.AddFrameHook(FramePhase::Begin, [this] { StepContacts(); });
}

Physics::~Physics() {
    // The hook's callback captures this, so it must not outlive the object. The colliders still
    // alive are then unwatched, undoing the Watch from Register.
    world_.RemoveFrameHook(hook_);
    for (const Ref<Collider>& collider : colliders_)
        if (Collider* live = collider.Get())
            live->Unwatch();
}

template <class OnHit>
void Physics::CastEach(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
                       OnHit onHit) const {
    const std::optional<Ray> unit = UnitRay(ray);
    // Written as a negation so that a NaN distance is refused along with negative ones; zero and
    // infinity pass.
    if (!unit || !(maxDistance >= 0.f))
        return;
    for (const Ref<Collider>& collider : colliders_) {
        // Bit n of the mask stands for layer n: a mask of 5 lets layers 0 and 2 through.
        if (!collider || ((layerMask >> collider->Layer()) & 1u) == 0 ||
            (!hitTriggers && collider->IsTrigger()))
            continue;
        if (std::optional<RaycastHit> hit = collider->Raycast(*unit, maxDistance))
            onHit(*hit);
    }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) const {
    std::optional<RaycastHit> nearest;
    CastEach(ray, maxDistance, layerMask, hitTriggers, [&](const RaycastHit& hit) {
        // A single pass keeps the best hit without gathering or sorting. Sharing NearerFirst with
        // RaycastAll makes this the same hit as the first one there for the same arguments.
        if (!nearest || NearerFirst(hit, *nearest))
            nearest = hit;
    });
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    CastEach(ray, maxDistance, layerMask, hitTriggers,
             [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), NearerFirst);
    return hits;
}

void Physics::SetLayersCollide(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) {
        Log::WarningF("Layers {} and {}: layers run from 0 to 31.", a, b);
        return;
    }
    // The grid and the solid masks were filled from the matrix, so they must count as stale. This
    // happens even when the pair already had the wanted setting.
    ++changes_;
    // Both rows are written to keep the matrix symmetric, since LayersCollide reads just one: for
    // layers 3 and 5, row 3 changes bit 5 and row 5 changes bit 3.
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
}

bool Physics::LayersCollide(int a, int b) const {
    // The range checks must come first, as they guard both the array index and the shift.
    return InRange(a) && InRange(b) && ((layerMatrix_[a] >> b) & 1u) != 0;
}

std::vector<Collider*> Physics::Colliders() const {
    std::vector<Collider*> live;
    ForEachCollider([&](Collider& collider) { live.push_back(&collider); });
    return live;
}

bool Physics::IsTakingPart(const Collider& collider) {
    return collider.IsLive();
}

const ColliderGrid::Bits* Physics::SolidMask(int layer) const {
    if (!InRange(layer))
        return nullptr;
    // Comes before the check of the cached mask, because the caller queries the grid next and
    // colliders may have moved while the mask stayed current.
    UpdateGrid();
    SolidBits& mask = solidMasks_[static_cast<std::size_t>(layer)];
    // The stored count starts at the largest value, so the first request for a layer fills its
    // mask.
    if (mask.changes == changes_)
        return &mask.bits;
    // One bit for each place in colliders_, rounded up to whole 64-bit words: 70 colliders take
    // (70 + 63) / 64 = 2 words, and place 69 is bit 5 of word 1.
    mask.bits.assign((colliders_.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (const Collider* collider = colliders_[i].Get(); collider && IsTakingPart(*collider) &&
                                                            !collider->IsTrigger() &&
                                                            LayersCollide(layer, collider->Layer()))
            mask.bits[i / 64] |= std::uint64_t{1} << (i % 64);
    mask.changes = changes_;
    return &mask.bits;
}

void Physics::UpdateGrid() const {
    if (gridChanges_ != changes_) {
        RebuildGrid();
        return;
    }
    // Register and Unregister raise changes_ when they alter colliders_, so the recorded places
    // still hold here and only the moved colliders need placing.
    for (const std::size_t i : movedColliders_)
        if (Collider* collider = colliders_[i].Get())
            PlaceInGrid(i, *collider);
    movedColliders_.clear();
}

void Physics::RebuildGrid() const {
    grid_.Reset(colliders_.size());
    // These places belong to the previous numbering and could now point at other colliders.
    movedColliders_.clear();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        // A dead handle leaves its number unused, so that grid numbers and mask bits keep matching
        // the places in colliders_.
        Collider* collider = colliders_[i].Get();
        if (!collider)
            continue;
        collider->gridIndex_ = i;
        // Triggers and pick boxes on layers that meet nothing never stand in a mover's way, so
        // they stay out (and their moves go unheard).
        if (IsTakingPart(*collider) && !collider->IsTrigger() &&
            layerMatrix_[static_cast<std::size_t>(collider->Layer())] != 0)
            PlaceInGrid(i, *collider);
        else
            collider->gridMoved_ = true;
    }
    gridChanges_ = changes_;
}

void Physics::PlaceInGrid(std::size_t gridIndex, Collider& collider) const {
    collider.gridMoved_ = false;
    const WorldShape& shape = collider.CachedShape();
    // The world values worked out, so that the next change of the pose is told.
    collider.GetTransform().Position();
    grid_.Place(gridIndex, shape.center, shape.reach);
}

void Physics::Register(Collider& collider) {
    ++changes_;
    collider.Watch(*this);
    // A collider registered again keeps its one entry and its place in the order.
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.emplace_back(collider);
}

void Physics::Unregister(Collider& collider) {
    ++changes_;
    collider.Unwatch();
    // Handles that have gone dead are dropped along with the collider.
    std::erase_if(colliders_,
                  [&](const Ref<Collider>& each) { return !each || each == &collider; });
    // The pairs are taken out of contacts_ before any listener is called, because a listener may
    // unregister more colliders and change the map during the walk.
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.first == &collider || it->second.second == &collider) {
            ended.push_back(it->second);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Contact& contact : ended)
        Deliver(contact, false);
}

bool Physics::AnyColliderHeard() const {
    // The answer holds while both counters stand still, which spares a walk over the colliders on
    // each step.
    if (heardCheck_.changes != changes_ || heardCheck_.structure != world_.StructureVersion()) {
        heardCheck_.heard = false;
        ForEachCollider([&](const Collider& collider) {
            heardCheck_.heard = heardCheck_.heard || collider.IsHeard();
        });
        heardCheck_.changes = changes_;
        heardCheck_.structure = world_.StructureVersion();
    }
    return heardCheck_.heard;
}

void Physics::StepContacts() {
    // Without tracked pairs there is no exit to send, and without a listener no enter. Tracked
    // pairs still force the step when the last listener has gone, so that they get ended.
    if (contacts_.empty() && !AnyColliderHeard())
        return;
    const std::map<PairKey, Contact> current = FindContacts();

    // Listeners may switch colliders on and off while hearing about contacts, so every pair is
    // looked up again right before its call, and a pair is tracked from its enter to its exit.
    std::vector<PairKey> ended;
    for (const auto& [key, contact] : contacts_) {
        auto now = current.find(key);
        // A pair whose trigger flag has changed ends as its old kind here and enters as its new
        // kind below, where its key is no longer tracked.
        if (now == current.end() || now->second.trigger != contact.trigger)
            ended.push_back(key);
    }
    for (const PairKey& key : ended) {
        auto it = contacts_.find(key);
        // An earlier exit call may have unregistered one of the two, in which case Unregister has
        // already removed the pair and queued its exit.
        if (it == contacts_.end())
            continue;
        // Copied because erasing destroys the entry, and erased before the call so that an
        // Unregister from a listener cannot end the pair a second time.
        const Contact contact = it->second;
        contacts_.erase(it);
        Deliver(contact, false);
    }

    for (const auto& [key, contact] : current) {
        auto tracked = contacts_.find(key);
        // A pair that still touches causes no call, but its point and normal are refreshed, so a
        // later exit carries the latest ones found.
        if (tracked != contacts_.end()) {
            tracked->second.point = contact.point;
            tracked->second.normal = contact.normal;
            continue;
        }
        // Calls made earlier in this step may have switched off or deleted either collider since
        // the pairs were found.
        if (!contact.first || !contact.second || !contact.first->IsLive() ||
            !contact.second->IsLive())
            continue;
        // Tracked before the call, so that an Unregister during the enter finds the pair and
        // queues its exit.
        contacts_.emplace(key, contact);
        Deliver(contact, true);
    }
}

std::map<Physics::PairKey, Physics::Contact> Physics::FindContacts() const {
    std::vector<Collider*> live = Colliders();
    // Pick boxes on layers that touch nothing (the board's slots) never make contacts.
    std::erase_if(live,
                  [&](const Collider* collider) { return layerMatrix_[collider->Layer()] == 0; });
    // A pair that nobody hears needs no work.
    std::map<PairKey, Contact> found;
    // With ascending ids the lower one of each pair is at i, so a pair has the same key and the
    // same first collider on every step, whatever the order of enabling.
    std::sort(live.begin(), live.end(), [](const Collider* a, const Collider* b) {
        return a->InstanceId() < b->InstanceId();
    });
    std::vector<bool> heard(live.size());
    std::vector<bool> reports(live.size());
    std::vector<WorldShape> shapes(live.size());
    // Worked out once per collider, as the loop below visits pairs: 100 colliders make 4950 of
    // them.
    for (std::size_t i = 0; i < live.size(); ++i) {
        heard[i] = live[i]->IsHeard();
        reports[i] = ReportsCollisions(*live[i]);
        shapes[i] = live[i]->CachedShape();
    }

    for (std::size_t i = 0; i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            Collider& a = *live[i];
            Collider& b = *live[j];
            const bool trigger = a.IsTrigger() || b.IsTrigger();
            // The flags and the layer test come before the shape tests, and Separate runs only for
            // pairs that pass them all.
            if ((!heard[i] && !heard[j]) || !LayersCollide(a.Layer(), b.Layer()) ||
                (!trigger && !reports[i] && !reports[j]) ||
                !MayTouch(shapes[i], shapes[j], kContactOffset))
                continue;
            const Separation separation = Separate(shapes[i], shapes[j]);
            // Triggers have to overlap, while solids may stand slightly apart: a gap of 0.005 is a
            // collision between two solids but no contact for a trigger.
            const bool touching =
                trigger ? separation.distance < 0.f : separation.distance <= kContactOffset;
            if (touching)
                found.emplace(PairKey{a.InstanceId(), b.InstanceId()},
                              Contact{a, b, trigger, separation.point, separation.normal});
        }
    }
    return found;
}

void Physics::Deliver(const Contact& contact, bool enter) {
    deliveries_.push_back({contact, enter});
    // A listener that switches colliders off while hearing a contact causes more deliveries;
    // they wait until the running one has reached every listener, so each listener hears an
    // enter before its exit.
    if (delivering_)
        return;
    delivering_ = true;
    while (!deliveries_.empty()) {
        // Copied and popped before the call; a nested Deliver only appends, and this loop then
        // picks its entry up in turn.
        const Delivery next = deliveries_.front();
        deliveries_.pop_front();
        DeliverNow(next.contact, next.enter);
    }
    delivering_ = false;
}

void Physics::DeliverNow(const Contact& contact, bool enter) {
    if (contact.trigger) {
        auto call = [enter](ContactListener& listener, Collider& other) {
            if (enter)
                listener.OnTriggerEnter(other);
            else
                listener.OnTriggerExit(other);
        };
        NotifyListeners(contact.first, contact.second, call);
        NotifyListeners(contact.second, contact.first, call);
        return;
    }
    // The stored normal points towards first, so first gets it unchanged and second gets it
    // negated: (0, 1, 0) becomes (0, -1, 0). Each side thus sees a normal pointing towards itself.
    auto collide = [&contact, enter](float side) {
        return [&contact, enter, side](ContactListener& listener, Collider& other) {
            const Collision collision{&other, contact.point, contact.normal * side};
            if (enter)
                listener.OnCollisionEnter(collision);
            else
                listener.OnCollisionExit(collision);
        };
    };
    NotifyListeners(contact.first, contact.second, collide(1.f));
    NotifyListeners(contact.second, contact.first, collide(-1.f));
}

}  // namespace engine
