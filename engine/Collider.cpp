/*
 * Places box, sphere and capsule colliders in the world and answers overlap and ray queries about
 * them. Two kinds of shape cover them: a box, and a segment with a radius, whose segment has no
 * length for a sphere. A collider builds its shape from its transform, Bound adds a ball around
 * it, and Separate or Raycast picks the routine for the kinds at hand. A negative distance means
 * overlap, and a separation's normal points from the second shape towards the first. Enabled
 * colliders are registered with Physics, which is also told of pose changes while it watches them.
 */
#include "engine/Collider.h"

#include "engine/ContactListener.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/RigidBody.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Compared with squared lengths in some places, where it amounts to a length of about 0.0003, and
// with plain lengths in others.
constexpr float kEpsilon = 1e-7f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

glm::vec3 Axis(int index) {
    glm::vec3 axis(0.f);
    axis[index] = 1.f;
    return axis;
}

// A point given in the object's space, in the world. Same as Transform::TransformPoint for
// transforms without shear (which the engine never makes), but without building matrices:
// shapes are placed many times a frame.
glm::vec3 WorldPoint(const Transform& transform, const glm::vec3& local) {
    if (local == glm::vec3(0.f))
        return transform.Position();
    return transform.Position() + transform.Rotation() * (local * transform.LossyScale());
}

// Equal to the bit, so a value reused for it gives what working it out again would.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Unlike ==, this tells 0 from -0 and lets a NaN match itself when the bits agree.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr std::uint32_t kNegativeZero = 0x80000000u;

// A finite turn about the y axis alone.
bool IsTurnAboutY(const glm::quat& rotation) {
    return rotation.x == 0.f && rotation.z == 0.f && std::isfinite(rotation.w) &&
           std::isfinite(rotation.y);
}

float MaxComponent(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

// Some direction across a segment, for shapes whose cores coincide: any way out will do, but
// it must be the same every time.
glm::vec3 AcrossNormal(const glm::vec3& along) {
    const glm::vec3 a = glm::abs(along);
    // The axis along which the segment extends least is the furthest from parallel to it, so the
    // cross product cannot vanish for a segment of real length. An upright segment (0, 2, 0) picks
    // x, and crossing twice gives (4, 0, 0), normalized to (1, 0, 0).
    const glm::vec3 pick = a.x <= a.y && a.x <= a.z ? Axis(0) : (a.z <= a.y ? Axis(2) : Axis(1));
    const glm::vec3 across = glm::cross(along, pick);
    // A sphere's segment has no length and so no direction to be across.
    if (glm::dot(across, across) < kEpsilon)
        return Axis(0);
    return glm::normalize(glm::cross(across, along));
}

// The closest points of two segments.
void ClosestSegmentPoints(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                          const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.f;
    float t = 0.f;
    // The first segment is a mere point, so only the place on the second is sought. When both are
    // points, s and t stay 0 and the start points are the answer.
    if (a <= kEpsilon && e > kEpsilon) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else if (a > kEpsilon) {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // For parallel segments many pairs are equally close, so s starts at 0 and t follows
            // from it.
            s = denominator > kEpsilon ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
            // The best t for this s may fall off the second segment; it is then held at that end
            // and s is worked out again for it. From (0,0,0)-(2,0,0) to (3,1,0)-(3,5,0), s is 1
            // and t is -0.25, so t becomes 0 and s stays 1: the closest points are (2,0,0) and
            // (3,1,0).
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Separation RoundedPair(const WorldShape& first, const WorldShape& second, bool withPoint) {
    glm::vec3 c1;
    glm::vec3 c2;
    ClosestSegmentPoints(first.a, first.b, second.a, second.b, c1, c2);
    const glm::vec3 delta = c1 - c2;
    const float length = glm::length(delta);
    Separation result;
    // When the cores meet, delta has no usable direction, so a fixed one across the first segment
    // takes its place.
    result.normal = length > 1e-6f ? delta / length : AcrossNormal(first.b - first.a);
    // Two balls of radius 1 with centres 1.5 apart give 1.5 - 1 - 1 = -0.5, an overlap of half a
    // unit.
    result.distance = length - first.radius - second.radius;
    // The point lies halfway between the two facing surfaces. Callers that only push shapes apart
    // can do without it.
    if (withPoint)
        result.point =
            (c1 - result.normal * first.radius + c2 + result.normal * second.radius) * 0.5f;
    return result;
}

// True when the segment from a to b (box space) touches the box of half size h.
bool SegmentTouchesBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    const glm::vec3 d = b - a;
    // The part of the segment still inside all slabs so far, as fractions of its length. With h 1,
    // a segment from x = -3 to x = 1 is cut to 0.5 through 1 by the x slab.
    float enter = 0.f;
    float leave = 1.f;
    for (int i = 0; i < 3; ++i) {
        // Running parallel to this slab, the segment is inside it all along or not at all, and
        // dividing by d would be meaningless.
        if (std::abs(d[i]) < kEpsilon) {
            if (a[i] < -h[i] || a[i] > h[i])
                return false;
            continue;
        }
        float t1 = (-h[i] - a[i]) / d[i];
        float t2 = (h[i] - a[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    return true;
}

// The way out of a box for a segment whose core reaches into it: the box face that needs the
// shortest push (box space).
Separation PushOutOfBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h, float radius) {
    float best = kInfinity;
    int axis = 0;
    float sign = 1.f;
    for (int i = 0; i < 3; ++i) {
        // To leave through the upper face, the lower end has to clear it; through the lower face,
        // the upper end does. For h 1 and a segment at x = z = 0 from y = 0.5 to 2, up is 0.5 on
        // y, while x and z need 1, so it goes up. With radius 0.25 the distance is -0.75.
        const float up = h[i] - std::min(a[i], b[i]);
        const float down = std::max(a[i], b[i]) + h[i];
        // The strict comparison lets the first of equal faces win, so a tie is settled the same
        // way every time.
        if (up < best) {
            best = up;
            axis = i;
            sign = 1.f;
        }
        if (down < best) {
            best = down;
            axis = i;
            sign = -1.f;
        }
    }
    // The end furthest back against the push is the deepest one. It is clamped because it may
    // stick out of the box sideways, then moved onto the chosen face.
    glm::vec3 deepest = (a[axis] - b[axis]) * sign < 0.f ? a : b;
    deepest = glm::clamp(deepest, -h, h);
    deepest[axis] = sign * h[axis];
    return {Axis(axis) * sign, -(best + radius), deepest};
}

// A rounded shape against a box; the normal points away from the box.
Separation RoundedBox(const WorldShape& rounded, const WorldShape& box) {
    // The conjugate undoes a unit rotation. In box space the box is centred on the origin and
    // aligned with the axes, so clamping to -h and h finds its nearest point.
    const glm::quat toBox = glm::conjugate(box.rotation);
    const glm::vec3 a = toBox * (rounded.a - box.a);
    const glm::vec3 b = toBox * (rounded.b - box.a);
    const glm::vec3& h = box.halfExtents;

    Separation local;
    if (SegmentTouchesBox(a, b, h)) {
        local = PushOutOfBox(a, b, h, rounded.radius);
    } else {
        // The distance from a convex box is convex along the segment, so a ternary search finds
        // the closest point.
        auto gap = [&](float t) {
            const glm::vec3 p = a + (b - a) * t;
            const glm::vec3 d = p - glm::clamp(p, -h, h);
            return glm::dot(d, d);
        };
        float lo = 0.f;
        float hi = 1.f;
        // Each round drops a third of the range. A sphere skips the search, since its ends
        // coincide and any t gives the same point.
        for (int i = 0; i < 60 && glm::dot(b - a, b - a) > kEpsilon; ++i) {
            const float m1 = lo + (hi - lo) / 3.f;
            const float m2 = hi - (hi - lo) / 3.f;
            if (gap(m1) <= gap(m2))
                hi = m2;
            else
                lo = m1;
        }
        const glm::vec3 p = a + (b - a) * ((lo + hi) * 0.5f);
        const glm::vec3 q = glm::clamp(p, -h, h);
        const float length = glm::length(p - q);
        // The segment only grazes the surface, so p - q is too short to give a direction. The
        // nearest face to that single point gives the normal instead.
        if (length < 1e-6f) {
            local = PushOutOfBox(p, p, h, rounded.radius);
        } else {
            local = {(p - q) / length, length - rounded.radius, q};
        }
    }
    return {box.rotation * local.normal, local.distance, box.a + box.rotation * local.point};
}

// Two boxes by separating axes; the normal points away from the second box.
Separation BoxPair(const WorldShape& first, const WorldShape& second) {
    std::array<glm::vec3, 3> axesA;
    std::array<glm::vec3, 3> axesB;
    for (int i = 0; i < 3; ++i) {
        axesA[i] = first.rotation * Axis(i);
        axesB[i] = second.rotation * Axis(i);
    }
    // Three face axes of each box and nine cross products of their edges: if the boxes are apart,
    // at least one of these directions shows a gap.
    std::array<glm::vec3, 15> candidates;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        candidates[count++] = axesA[i];
        candidates[count++] = axesB[i];
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            candidates[count++] = glm::cross(axesA[i], axesB[j]);

    const glm::vec3 delta = first.a - second.a;
    Separation result;
    result.distance = -kInfinity;
    for (int k = 0; k < count; ++k) {
        // Parallel edges have a cross product near zero, which cannot be normalized; the face axes
        // already cover that case.
        if (glm::dot(candidates[k], candidates[k]) < 1e-6f)
            continue;
        const glm::vec3 axis = glm::normalize(candidates[k]);
        // Half the combined width of both boxes as seen along this axis. The gap is what the
        // distance between centres leaves beyond it, and the largest gap wins. Unit cubes offset
        // by (0.8, 0.1, 0) have gaps of -0.2 on x and -0.9 on y, so x is the shortest way out. For
        // boxes that are apart the result can be less than the true distance: offset by (2, 2, 0)
        // they give 1, though their edges are about 1.41 apart.
        float reach = 0.f;
        for (int i = 0; i < 3; ++i)
            reach += first.halfExtents[i] * std::abs(glm::dot(axesA[i], axis)) +
                     second.halfExtents[i] * std::abs(glm::dot(axesB[i], axis));
        const float along = glm::dot(delta, axis);
        // Face axes come first; an edge axis must be clearly better to win, so nearly
        // parallel edges cannot produce a noisy normal.
        const float gap = std::abs(along) - reach;
        if (gap > result.distance + (k < 6 ? 0.f : 1e-4f)) {
            result.distance = gap;
            // delta runs from the second box to the first, so its sign along the axis turns the
            // normal towards the first.
            result.normal = along < 0.f ? -axis : axis;
        }
    }
    auto clampInto = [](const WorldShape& box, const glm::vec3& point) {
        const glm::vec3 local = glm::conjugate(box.rotation) * (point - box.a);
        return box.a + box.rotation * glm::clamp(local, -box.halfExtents, box.halfExtents);
    };
    // An estimate of the contact: the middle between the points of each box nearest to the other's
    // centre.
    result.point = (clampInto(first, second.a) + clampInto(second, first.a)) * 0.5f;
    return result;
}

// The entry distance of a unit ray into a ball, if it enters it ahead.
std::optional<float> RaySphere(const Ray& ray, const glm::vec3& center, float radius) {
    const glm::vec3 m = ray.origin - center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - radius * radius;
    // The squared term of the quadratic is 1 and left out, which holds only for a unit direction.
    // A ball of radius 1 straight ahead at 5 has b -5, c 24 and discriminant 1, so the entry is at
    // 4.
    const float discriminant = b * b - c;
    if (discriminant < 0.f)
        return std::nullopt;
    const float t = -b - std::sqrt(discriminant);
    // The ball lies behind the origin or contains it; neither counts as entering.
    if (t < 0.f)
        return std::nullopt;
    return t;
}

// The entry distance of a unit ray into the side of a capsule's cylinder.
std::optional<float> RayCylinder(const Ray& ray, const WorldShape& shape) {
    const glm::vec3 along = shape.b - shape.a;
    const float length = glm::length(along);
    if (length < kEpsilon)
        return std::nullopt;
    const glm::vec3 u = along / length;
    const glm::vec3 m = ray.origin - shape.a;
    // Taking out the parts along the axis leaves a flat problem, a ray against a circle. vp is no
    // longer of unit length, so a stays in the quadratic.
    const glm::vec3 vp = ray.direction - glm::dot(ray.direction, u) * u;
    const glm::vec3 mp = m - glm::dot(m, u) * u;
    const float a = glm::dot(vp, vp);
    // A ray along the axis can only come in through the rounded ends, which RaySphere handles.
    if (a < kEpsilon)
        return std::nullopt;
    const float b = glm::dot(mp, vp);
    const float c = glm::dot(mp, mp) - shape.radius * shape.radius;
    const float discriminant = b * b - a * c;
    if (discriminant < 0.f)
        return std::nullopt;
    const float t = (-b - std::sqrt(discriminant)) / a;
    // Where the hit lies along the core; beyond either end the surface belongs to the end balls.
    const float s = glm::dot(m + ray.direction * t, u);
    if (t < 0.f || s < 0.f || s > length)
        return std::nullopt;
    return t;
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& point) {
    const glm::vec3 d = b - a;
    const float lengthSquared = glm::dot(d, d);
    if (lengthSquared < kEpsilon)
        return a;
    return a + d * std::clamp(glm::dot(point - a, d) / lengthSquared, 0.f, 1.f);
}

std::optional<RaycastHit> RaycastRounded(const WorldShape& shape, const Ray& ray) {
    const glm::vec3 inner = ClosestOnSegment(shape.a, shape.b, ray.origin);
    // A ray that starts inside the shape, or on its surface, does not hit it.
    if (glm::distance(inner, ray.origin) <= shape.radius)
        return std::nullopt;
    // With the origin outside, the first entry into any of the three parts is the entry into the
    // whole shape.
    float best = kInfinity;
    for (const auto& t : {RaySphere(ray, shape.a, shape.radius),
                          RaySphere(ray, shape.b, shape.radius), RayCylinder(ray, shape)})
        if (t && *t < best)
            best = *t;
    if (best == kInfinity)
        return std::nullopt;
    const glm::vec3 point = ray.At(best);
    const glm::vec3 outward = point - ClosestOnSegment(shape.a, shape.b, point);
    const float length = glm::length(outward);
    // A shape without a radius is hit on its core, where nothing points outward, so the normal
    // faces back along the ray.
    const glm::vec3 normal = length > kEpsilon ? outward / length : -ray.direction;
    return RaycastHit{nullptr, point, normal, best};
}

// Slabs in box space, so rotated and scaled boxes are handled alike.
std::optional<RaycastHit> RaycastBox(const WorldShape& box, const Ray& ray) {
    const glm::quat toBox = glm::conjugate(box.rotation);
    const glm::vec3 origin = toBox * (ray.origin - box.a);
    const glm::vec3 direction = toBox * ray.direction;
    const glm::vec3& h = box.halfExtents;
    float enter = -kInfinity;
    float leave = kInfinity;
    glm::vec3 normal(0.f);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < -h[i] || origin[i] > h[i])
                return std::nullopt;
            continue;
        }
        float entry = (-h[i] - origin[i]) / direction[i];
        float out = (h[i] - origin[i]) / direction[i];
        if (entry > out)
            std::swap(entry, out);
        // The slab entered last is the face that is hit. From x = -3 along +x with h 1, the x slab
        // gives entry 2, out 4 and normal -x.
        if (entry > enter) {
            enter = entry;
            normal = Axis(i) * (direction[i] > 0.f ? -1.f : 1.f);
        }
        leave = std::min(leave, out);
    }
    // enter is negative when the box is behind the origin or around it, so rays from inside miss
    // here too.
    if (enter > leave || enter < 0.f)
        return std::nullopt;
    return RaycastHit{nullptr, ray.At(enter), box.rotation * normal, enter};
}

bool RefuseNegative(float value, const Collider& collider, const char* what) {
    // NaN fails this comparison and is refused as well.
    if (value >= 0.f)
        return false;
    Log::WarningF("{}: a {} cannot be negative ({}).", collider.ToString(), what, value);
    return true;
}

}  // namespace

std::optional<Ray> UnitRay(const Ray& ray) {
    const float length = glm::length(ray.direction);
    // The negated comparison also catches a NaN length. The dot product tests all three parts of
    // the origin at once, and refuses one so far away that its square overflows.
    if (!(length > kEpsilon) || !std::isfinite(length) ||
        !std::isfinite(glm::dot(ray.origin, ray.origin))) {
        Log::Warning("Raycast skipped: the ray has no usable origin or direction.");
        return std::nullopt;
    }
    return Ray{ray.origin, ray.direction / length};
}

// Refills the cached shape in place, so pointers to it stay good and ShapeInto may leave it alone
// when nothing has moved.
void Collider::Reshape(std::uint64_t version) const {
    ShapeInto(cachedShape_);
    cachedVersion_ = version;
}

bool Collider::IsHeard() const {
    const std::uint64_t version = GetSceneObject().ComponentsVersion();
    // The components are searched again only when their version has changed, so repeated questions
    // cost one comparison.
    if (heardVersion_ != version) {
        heard_ = false;
        for (Behaviour* behaviour : GetSceneObject().Components())
            heard_ = heard_ || detail::ComponentAs<const ContactListener>(behaviour) != nullptr;
        heardVersion_ = version;
    }
    return heard_;
}

// Gives the shape a ball that encloses it. It must run after the other fields are set, since it
// reads them. A capsule with core ends 2 apart and radius 0.5 gets reach 1.5; a box of half size
// (1, 2, 2) gets 3.
WorldShape& Bound(WorldShape& shape) {
    if (shape.kind == WorldShape::Kind::Box) {
        shape.center = shape.a;
        shape.reach = glm::length(shape.halfExtents);
    } else {
        shape.center = (shape.a + shape.b) * 0.5f;
        shape.reach = glm::distance(shape.a, shape.b) * 0.5f + shape.radius;
    }
    return shape;
}

Separation Separate(const WorldShape& first, const WorldShape& second, bool withPoint) {
    using Kind = WorldShape::Kind;
    if (first.kind == Kind::Rounded && second.kind == Kind::Rounded)
        return RoundedPair(first, second, withPoint);
    if (first.kind == Kind::Box && second.kind == Kind::Box)
        return BoxPair(first, second);
    if (first.kind == Kind::Rounded)
        return RoundedBox(first, second);
    // RoundedBox wants the box second and points away from it. Here the box is first, so the
    // normal is turned round to keep pointing away from the second shape.
    Separation flipped = RoundedBox(second, first);
    flipped.normal = -flipped.normal;
    return flipped;
}

// --- Collider ---

void Collider::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::WarningF("{}: layer {} is outside 0 to 31.", ToString(), layer);
        return;
    }
    layer_ = layer;
    GetWorld().GetService<Physics>().CollidersChanged();
}

void Collider::SetTrigger(bool trigger) {
    trigger_ = trigger;
    GetWorld().GetService<Physics>().CollidersChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
    return GetSceneObject().GetComponentInParent<RigidBody>();
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    // A distance of 0 is allowed, while a negative or NaN one finds nothing.
    if (!IsLive() || !(maxDistance >= 0.f))
        return std::nullopt;
    const std::optional<Ray> unit = UnitRay(ray);
    if (!unit)
        return std::nullopt;
    const WorldShape shape = Shape();
    std::optional<RaycastHit> hit = shape.kind == WorldShape::Kind::Box
                                        ? RaycastBox(shape, *unit)
                                        : RaycastRounded(shape, *unit);
    // The ray was made unit length, so this is a world distance whatever the length of the
    // direction passed in.
    if (!hit || hit->distance > maxDistance)
        return std::nullopt;
    hit->collider = const_cast<Collider*>(this);
    return hit;
}

Separation Collider::SeparationFrom(const Collider& other) const {
    return Separate(Shape(), other.Shape());
}

Collider::~Collider() {
    GetTransform().RemoveWatcher(*this);
}

void Collider::PoseChanged() {
    // Already reported as moved, so further changes need no new report. Unwatch leaves the flag
    // set as well, which keeps this from reaching the null physics_.
    if (gridMoved_)
        return;
    gridMoved_ = true;
    physics_->ColliderMoved(gridIndex_);
}

void Collider::Watch(Physics& physics) {
    physics_ = &physics;
    // Counts as moved from the start, so pose changes are not reported until the flag is cleared.
    gridMoved_ = true;
    GetTransform().AddWatcher(*this);
}

void Collider::Unwatch() {
    GetTransform().RemoveWatcher(*this);
    physics_ = nullptr;
    gridMoved_ = true;
}

void Collider::OnEnable() {
    GetWorld().GetService<Physics>().Register(*this);
}

void Collider::OnDisable() {
    GetWorld().GetService<Physics>().Unregister(*this);
}

// --- Shapes ---

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!RefuseNegative(std::min({size.x, size.y, size.z}), *this, "box size"))
        size_ = size;
    ShapeChanged();
}

WorldShape BoxCollider::Shape() const {
    const Transform& transform = GetTransform();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.a = WorldPoint(transform, center_);
    shape.rotation = transform.Rotation();
    // A mirroring scale is negative, but half sizes must not be: size 2 at scale -3 gives 3.
    shape.halfExtents = glm::abs(size_ * transform.LossyScale()) * 0.5f;
    return Bound(shape);
}

void SphereCollider::SetRadius(float radius) {
    if (!RefuseNegative(radius, *this, "radius"))
        radius_ = radius;
    ShapeChanged();
}

WorldShape SphereCollider::Shape() const {
    const Transform& transform = GetTransform();
    WorldShape shape;
    shape.a = shape.b = WorldPoint(transform, center_);
    // A ball cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, -3, 2)
    // becomes 1.5.
    shape.radius = radius_ * MaxComponent(glm::abs(transform.LossyScale()));
    return Bound(shape);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!RefuseNegative(radius, *this, "radius"))
        radius_ = radius;
    // KeepFrame compares only rotation and scale, so a change to the settings the frame is built
    // from needs its own notice.
    SettingChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!RefuseNegative(height, *this, "height"))
        height_ = height;
    SettingChanged();
}

// Works out the parts of the capsule that do not depend on its position, so that moving without
// turning or scaling needs only additions in Lay.
CapsuleCollider::Frame CapsuleCollider::MakeFrame(const glm::quat& rotation,
                                                  const glm::vec3& scale) const {
    const int index = static_cast<int>(axis_);
    const glm::vec3 size = glm::abs(scale);
    float across = 0.f;
    for (int i = 0; i < 3; ++i)
        if (i != index)
            across = std::max(across, size[i]);
    Frame frame{rotation, scale};
    frame.radius = radius_ * across;
    // The height includes both round ends. Height 2 with radius 0.5 leaves a half core of 0.5;
    // height 1 with radius 1 would give -0.5, so it is held at 0 and the capsule is a ball.
    const float half = std::max(0.f, height_ * size[index] * 0.5f - frame.radius);
    const glm::vec3 center = center_ * scale;
    frame.offset = rotation * center;
    frame.halfAxis = rotation * engine::Axis(index) * half;
    frame.valid = true;
    // A turn about y works a point on the y axis out as itself: whatever the sines, every term
    // it adds is a zero, and one added to a number or to a positive zero changes nothing. So an
    // upright capsule centred on its axis has the same frame for every such turn.
    frame.everyTurnAboutY = axis_ == CapsuleAxis::Y && IsTurnAboutY(rotation) &&
                            std::bit_cast<std::uint32_t>(center.x) == 0 &&
                            std::bit_cast<std::uint32_t>(center.z) == 0 &&
                            std::isfinite(center.y) &&
                            std::bit_cast<std::uint32_t>(center.y) != kNegativeZero;
    return frame;
}

// Returns true when the kept frame still fits the transform, false when it had to be rebuilt.
bool CapsuleCollider::KeepFrame(const Transform& transform) const {
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 scale = transform.LossyScale();
    if (frame_.valid && SameBits(frame_.scale, scale)) {
        if (SameBits(frame_.rotation, rotation))
            return true;
        // Champions turn to face their targets about the upright axis only.
        if (frame_.everyTurnAboutY && IsTurnAboutY(rotation)) {
            // Only the stored rotation changes; offset and halfAxis would come out the same. The
            // next call then matches on the first test.
            frame_.rotation = rotation;
            return true;
        }
    }
    frame_ = MakeFrame(rotation, scale);
    // Shape can rebuild the frame without touching the cached shape. The next ShapeInto would then
    // find the frame unchanged, and this flag is what makes it lay the shape again.
    cachedByFrame_ = false;
    return false;
}

void CapsuleCollider::Lay(WorldShape& shape, const glm::vec3& position) const {
    shape.radius = frame_.radius;
    const glm::vec3 middle = center_ == glm::vec3(0.f) ? position : position + frame_.offset;
    shape.a = middle - frame_.halfAxis;
    shape.b = middle + frame_.halfAxis;
    // Last, because it reads the ends and the radius set above.
    Bound(shape);
}

WorldShape CapsuleCollider::Shape() const {
    const Transform& transform = GetTransform();
    KeepFrame(transform);
    WorldShape shape;
    Lay(shape, transform.Position());
    return shape;
}

void CapsuleCollider::ShapeInto(WorldShape& cached) const {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // The cached shape stands only if the frame held, the shape was laid from that frame and the
    // position is the same. This relies on being handed the same shape each time, as Reshape does.
    if (KeepFrame(transform) && cachedByFrame_ && SameBits(cachedAt_, position))
        return;
    Lay(cached, position);
    cachedAt_ = position;
    cachedByFrame_ = true;
}

}  // namespace engine
