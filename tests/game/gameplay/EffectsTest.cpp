/*
 * Checks three groups of visual effects in a headless world that moves on only when a test calls
 * Step. The hit flash tests follow a material's brightness over time. The bone tests pair two
 * skeletons by name, copy poses and swap a model for its ragdoll. The accessory tests bind meshes
 * to a character's skeleton. Each group has a fixture struct or builder that sets component fields
 * inside a ConstructionScope, because the components read those fields on creation; the scope has
 * to end before a test looks at the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Tweens.h"
#include "game/gameplay/AutoJoin.h"
#include "game/gameplay/BoneJoins.h"
#include "game/gameplay/CopyBones.h"
#include "game/gameplay/DeathRagdoll.h"
#include "game/gameplay/HitEffect.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;

// Well away from the 0.6 set later in the first flash test, so that the two brightness values
// cannot be mistaken for each other.
constexpr float kBaseLumin = 0.2f;

// Fast at first, slow at the end: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way is
// done. Valid for u from 0 to 1; beyond that the value would turn back.
float QuadOut(float u) {
    return 1.f - (1.f - u) * (1.f - u);
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.f, 1e-4f)
        << what << ": " << actual.x << "," << actual.y << "," << actual.z;
}

// ---------------------------------------------------------------------------------------------
// Hit flash

// A champion model (body, and a cape under a holder that can be hidden) with a hit sound, and
// a second champion from the same template; all draw with one shared toon material.
struct FlashingModel {
    // Steps of 1/60 s turn frame counts into times: 12 steps are 0.2 s. Members are initialised in
    // the order written here, and later ones use earlier ones, so world and toon must stay above
    // the renderers that AddRenderer builds.
    testing_support::HeadlessWorld headless{1.0 / 60.0};
    engine::World& world = headless.World();
    std::shared_ptr<engine::Material> toon = std::make_shared<engine::Material>("toon", "Toon");
    SceneObject& model = world.CreateObject("model");
    engine::MeshRenderer& body = AddRenderer(world.CreateObject("body", model));
    SceneObject& capeHolder = world.CreateObject("capeHolder", model);
    engine::MeshRenderer& cape = AddRenderer(world.CreateObject("cape", capeHolder));
    engine::MeshRenderer& otherChampion = AddRenderer(world.CreateObject("other"));
    engine::AudioSource& sound = model.AddComponent<engine::AudioSource>();
    HitEffect* hit = nullptr;

    FlashingModel() {
        // Must come before the component is added, since HitEffect takes its normal brightness
        // from the material on creation.
        toon->SetFloat("_Lumin", kBaseLumin);
        sound.SetClip(world.CreateAsset<engine::AudioClip>("hit", 0.3f));
        // Keeps the new component's creation open until the constructor returns, so the renderers
        // and the sound are set by the time it reads them.
        engine::World::ConstructionScope scope(world);
        hit = &model.AddComponent<HitEffect>();
        hit->rends = {&body, &cape};
        hit->SetAudioSource(sound);
    }

    engine::MeshRenderer& AddRenderer(SceneObject& object) {
        auto& rend = object.AddComponent<engine::MeshRenderer>();
        rend.SetSharedMaterial(toon);
        return rend;
    }
    // Reads the material the renderer really draws with, which is its own copy once it has flashed
    // and the shared one otherwise.
    static float Lumin(const engine::Renderer& rend) {
        return rend.DrawnMaterial()->GetFloat("_Lumin");
    }
    // The brightness a flash has this many seconds into its fade.
    float Expected(float seconds) const {
        // Blends from intensity at 0 seconds to the normal brightness at the full duration. The
        // seconds must not exceed the duration.
        return hit->intensity + (kBaseLumin - hit->intensity) * QuadOut(seconds / hit->duration);
    }
};

// The second hit has to replace the body's running fade. If both went on, they would write the
// same brightness in every frame, and the older one would end early.
TEST(HitFlash, ASecondHitMidFlashJumpsBackToIntensityAndFadesAFullDurationFromThere) {
    FlashingModel m;
    // The normal brightness was read on creation; later edits of the template do not count.
    m.toon->SetFloat("_Lumin", 0.6f);

    m.hit->Play();
    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), m.hit->intensity);
    m.headless.Step();  // the fade's clock starts here
    // The step before this one only started the clock, so these twelve put the fade at 12/60 = 0.2
    // s.
    m.headless.Step(12);
    EXPECT_NEAR(FlashingModel::Lumin(m.body), m.Expected(0.2f), 1e-4f);

    m.capeHolder.SetActive(false);  // hidden at the second hit: the cape's first fade goes on
    m.hit->Play();
    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), m.hit->intensity);
    auto& tweens = m.world.GetService<engine::Tweens>();
    EXPECT_EQ(tweens.PlayingCount(), 2u) << "the body's first fade stopped, the cape's goes on";
    // For the body's new fade this is the step that starts the clock. The cape's fade is already
    // running and moves on by it, which is why the cape is expected 16 steps further and the body
    // 15.
    m.headless.Step();
    m.headless.Step(15);
    EXPECT_NEAR(FlashingModel::Lumin(m.body), m.Expected(0.25f), 1e-4f);
    EXPECT_NEAR(FlashingModel::Lumin(m.cape), m.Expected(0.2f + 16.f / 60.f), 1e-4f);
    // Now 29 steps into the second fade and 42 into the time since the first one started. A body
    // still following the first fade would be back to normal by now.
    m.headless.Step(14);
    EXPECT_GT(FlashingModel::Lumin(m.body), kBaseLumin + 1e-4f) << "0.3 s after the first hit";
    // The 30th step completes 0.5 s. The body ends at 0.2, not at the 0.6 that the shared material
    // holds by now.
    m.headless.Step();
    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), kBaseLumin);
    EXPECT_EQ(tweens.PlayingCount(), 0u);
}

TEST(HitFlash, OnlyPartsShownFlashOnTheirOwnCopyAndTheFadeHoldsWhileGameTimeStands) {
    FlashingModel m;
    m.capeHolder.SetActive(false);  // the cape itself stays active; its parent hides it
    // With game time stopped, the ten steps below must not move the fade at all, so the body is
    // still at full intensity after them.
    m.world.GetTime().SetTimeScale(0.f);
    m.hit->Play();
    m.headless.Step(10);

    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), m.hit->intensity);
    // Neither the hidden cape nor the other champion may get a copy, and the shared material must
    // keep its value; otherwise one hit would light up every model that uses it.
    EXPECT_FALSE(m.cape.HasOwnMaterial());
    EXPECT_FALSE(m.otherChampion.HasOwnMaterial());
    EXPECT_FLOAT_EQ(m.toon->GetFloat("_Lumin"), kBaseLumin);

    m.world.GetTime().SetTimeScale(1.f);
    // Forty steps are about 0.67 s, enough for the fade to finish once time runs again.
    m.headless.Step(40);
    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), kBaseLumin);
    // Showing the cape afterwards must not bring up a late flash: a part hidden at the hit is
    // skipped, not postponed.
    m.capeHolder.SetActive(true);
    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.cape), kBaseLumin);
}

TEST(HitFlash, TheHitSoundPlaysOnlyWhenAskedForAndSet) {
    struct Case {
        bool playAudioOnHit;
        bool hasSource;
        bool sounds;
    };
    // Sound needs both the setting and a source with a clip. The row with both off is left out, as
    // either one alone already silences the hit.
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "playAudioOnHit " << c.playAudioOnHit << ", source " << c.hasSource);
        FlashingModel m;
        m.hit->playAudioOnHit = c.playAudioOnHit;
        // Sits on the other champion and has no clip. When it replaces the model's source, m.sound
        // must stay quiet, although that one could play.
        engine::AudioSource& silent =
            m.otherChampion.GetSceneObject().AddComponent<engine::AudioSource>();
        if (!c.hasSource)
            m.hit->SetAudioSource(silent);  // a source without a clip stands for none
        m.hit->Play();
        EXPECT_EQ(m.sound.IsPlaying(), c.sounds);
        EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), m.hit->intensity) << "the flash plays anyway";
    }
}

// Without drawing, a flash would cost a material copy and a tween for nothing, while the sound
// must still be heard.
TEST(HitFlash, AWorldNobodyDrawsHearsTheHitButSeesNoFlash) {
    FlashingModel m;
    m.world.SetDrawn(false);
    m.hit->Play();
    EXPECT_TRUE(m.sound.IsPlaying());
    EXPECT_FALSE(m.body.HasOwnMaterial()) << "no flash, so no copy of the material either";
    EXPECT_EQ(m.world.GetService<engine::Tweens>().PlayingCount(), 0u);

    // The hit after switching drawing back on flashes, so the setting is looked at for each hit
    // and not only on creation.
    m.world.SetDrawn(true);
    m.hit->Play();
    EXPECT_FLOAT_EQ(FlashingModel::Lumin(m.body), m.hit->intensity);
}

TEST(HitFlash, WithoutRenderersItReportsTheAuthoringErrorAndStillPlaysTheSound) {
    testing_support::HeadlessWorld headless;
    SceneObject& model = headless.World().CreateObject("model");
    auto& sound = model.AddComponent<engine::AudioSource>();
    sound.SetClip(headless.World().CreateAsset<engine::AudioClip>("hit", 0.3f));
    HitEffect* hit = nullptr;
    {
        // The inner block ends the scope, and with it the creation of the component, before the
        // log is searched for its complaint.
        engine::World::ConstructionScope scope(headless.World());
        hit = &model.AddComponent<HitEffect>();
        hit->SetAudioSource(sound);
    }
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Error, "model (HitEffect) needs a first renderer with a material."));
    hit->Play();
    EXPECT_TRUE(sound.IsPlaying());
}

// ---------------------------------------------------------------------------------------------
// Bone pairing and the ragdoll

// One skeleton, built with its children in the given order. "Arm" and "arm" are two bones: a
// comparison that ignores case would pair them by child order, which differs between copies.
SceneObject& BuildSkeleton(engine::World& world, const std::string& rootName, bool reversed) {
    // Makes seven objects: the root, Hips, four limbs and a Head under Spine. The reversed list is
    // the same four names back to front, so pairing by child order would match wrong bones.
    SceneObject& root = world.CreateObject(rootName);
    SceneObject& hips = world.CreateObject("Hips", root);
    const std::vector<std::string> limbs =
        reversed ? std::vector<std::string>{"arm", "Leg", "Spine", "Arm"}
                 : std::vector<std::string>{"Arm", "Spine", "Leg", "arm"};
    for (const std::string& limb : limbs) {
        SceneObject& bone = world.CreateObject(limb, hips);
        if (limb == "Spine")
            world.CreateObject("Head", bone);
    }
    return root;
}

// Paths from the root, which is itself not listed. Their order sets the numbers that Pose hands
// out; parents need not come first, as poses are set and compared locally.
const std::vector<std::string> kBonePaths = {"Hips",     "Hips/Arm",        "Hips/arm",
                                             "Hips/Leg", "Hips/Spine/Head", "Hips/Spine"};

// The path must exist, because the result is a reference to the bone found there.
SceneObject& Bone(SceneObject& root, const std::string& path) {
    SceneObject* bone = root.FindChild(path);
    EXPECT_NE(bone, nullptr) << path;
    return *bone;
}

// Gives every bone of the model its own local pose, different from the identity.
void Pose(SceneObject& model) {
    // The step number makes every pose unique, so a swapped pair is noticed. "Hips/arm" is third
    // and gets position (3, 6, -3), a turn of 30 degrees and scale 1.3, while "Hips/Arm" is second
    // and gets (2, 4, -2), 20 degrees and 1.2.
    float step = 1.f;
    for (const std::string& path : kBonePaths) {
        engine::Transform& bone = Bone(model, path).GetTransform();
        bone.SetLocalPosition({step, 2.f * step, -step});
        bone.SetLocalRotation(glm::angleAxis(glm::radians(10.f * step), glm::vec3(0, 0, 1)));
        bone.SetLocalScale(glm::vec3(1.f + 0.1f * step));
        step += 1.f;
    }
}

// Compares local poses of the bones below the roots. Where the roots themselves stand is up to the
// calling test.
void ExpectSamePose(SceneObject& from, SceneObject& to) {
    for (const std::string& path : kBonePaths) {
        const engine::Transform& a = Bone(from, path).GetTransform();
        const engine::Transform& b = Bone(to, path).GetTransform();
        ExpectNear(b.LocalPosition(), a.LocalPosition(), path + " position");
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(glm::abs(glm::dot(b.LocalRotation(), a.LocalRotation())), 1.f, 1e-4f) << path;
        ExpectNear(b.LocalScale(), a.LocalScale(), path + " scale");
    }
}

TEST(CopyBones, PairsByNameAcrossChildOrdersAndLeavesHiddenPartsOut) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    SceneObject& source = BuildSkeleton(world, "model", false);
    SceneObject& cape = world.CreateObject("Cape", Bone(source, "Hips"));
    // Hidden along with its parent. If hidden parts were included, the source list would grow to
    // nine entries against seven.
    world.CreateObject("AAA", cape);  // would sort first and shift every pair after it
    cape.SetActive(false);
    SceneObject& target = BuildSkeleton(world, "ragdoll", true);
    Pose(source);
    source.GetTransform().SetLocalPosition({4, 0, 0});

    // Filled side by side: entry i of one list belongs to entry i of the other. The expected seven
    // are the six bones plus the root.
    std::vector<Ref<SceneObject>> sourceBones, targetBones;
    Kelm::CopyBones::CreateBonesArray(source, target, sourceBones, targetBones);
    ASSERT_EQ(sourceBones.size(), 7u);
    ASSERT_EQ(targetBones.size(), 7u);
    Kelm::CopyBones::DoCopy(sourceBones, targetBones);

    ExpectSamePose(source, target);
    ExpectNear(target.GetTransform().LocalPosition(), {4, 0, 0}, "the roots pair up too");
    // Lists of equal length must not bring up the warning that the next test expects.
    EXPECT_TRUE(headless.LogLines().Lines().empty());
}

TEST(CopyBones, UnevenBoneListsCopyWhatPairsAndWarn) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    // Only a and b at index 0 form a pair. The second source entry has no partner and must be
    // passed over with a warning, not read past the end of the target list.
    std::vector<Ref<SceneObject>> source{&a, &b}, target{&b};

    Kelm::CopyBones::DoCopy(source, target);
    ExpectNear(b.GetTransform().LocalPosition(), {1, 2, 3}, "b");
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Warning,
                                             "CopyBones: 2 source bones against 1 target bones."));
}

// What a ragdoll's events reported.
struct RagdollRecord {
    // Event names in the order they fired, with the reason appended to a death, so one comparison
    // covers order, number and text.
    std::vector<std::string> calls;
};

// A champion moved into the arena, with its animated model and, beside it, the death effect;
// the ragdoll copy waits at the scene root, built in another child order.
struct RagdollRig {
    // Declared before the world so that it is destroyed after it; the listeners added below write
    // into it.
    RagdollRecord record;
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    SceneObject& champion = world.CreateObject("champion");
    SceneObject& model = BuildSkeleton(world, "model", false);
    SceneObject& deathFx = world.CreateObject("deathFx", champion);
    SceneObject& ragdollCopy = BuildSkeleton(world, "ragdoll", true);
    DeathRagdoll* death = nullptr;

    explicit RagdollRig(bool preCopyBones = true, bool disableOriginal = true, bool copyBone = true,
                        bool multiple = false) {
        // Parent, position and turn put the model at (5, 1, 2) in the world, while the ragdoll
        // starts far off at x = -20. Copying local poses alone would therefore not bring the
        // ragdoll to the right place.
        model.SetParent(&champion, false);
        champion.GetTransform().SetPosition({5, 0, 2});
        champion.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
        model.GetTransform().SetLocalPosition({0, 1, 0});
        ragdollCopy.GetTransform().SetPosition({-20, 0, 0});
        {
            // The fields are set inside the block because preCopyBones is acted on at creation,
            // which needs the model and the ragdoll to be known. The block ends before the
            // listeners are added.
            engine::World::ConstructionScope scope(world);
            death = &deathFx.AddComponent<DeathRagdoll>();
            death->SetOriginal(model);
            death->ragdoll = ragdollCopy;
            death->preCopyBones = preCopyBones;
            death->disableOriginal = disableOriginal;
            death->copyBone = copyBone;
            death->canActiveMultipleTimes = multiple;
        }
        // The listeners capture this, so a rig has to stay where it was built; the tests keep it
        // as a local variable.
        death->onActiveRagdoll.AddListener([this] { record.calls.push_back("ragdoll"); });
        death->onActiveOriginal.AddListener([this] { record.calls.push_back("original"); });
        death->onDeath.AddListener(
            [this](const std::string& reason) { record.calls.push_back("death:" + reason); });
    }
};

TEST(DeathRagdoll, TheRagdollTakesTheModelsPoseWhereTheModelStandsAndLivesBesideTheEffect) {
    RagdollRig rig;
    rig.ragdollCopy.SetActive(false);  // paired on creation, hidden until the death
    Pose(rig.model);  // the pose at the moment of death counts, not the one at creation

    EXPECT_TRUE(rig.death->ActiveRagdoll("arrow"));

    ExpectSamePose(rig.model, rig.ragdollCopy);
    ExpectNear(rig.ragdollCopy.GetTransform().Position(), rig.model.GetTransform().Position(),
               "root");
    EXPECT_NEAR(glm::abs(glm::dot(rig.ragdollCopy.GetTransform().Rotation(),
                                  rig.model.GetTransform().Rotation())),
                1.f, 1e-4f);
    // The ragdoll moves under the champion, the parent of the effect. Under the model it would
    // disappear together with it.
    EXPECT_EQ(rig.ragdollCopy.Parent(), &rig.champion);
    EXPECT_TRUE(rig.ragdollCopy.IsActiveSelf());
    EXPECT_FALSE(rig.model.IsActiveSelf());
    // The swap is reported before the death, so a death listener finds the ragdoll already in
    // place.
    EXPECT_EQ(rig.record.calls, (std::vector<std::string>{"ragdoll", "death:arrow"}));
}

TEST(DeathRagdoll, ActivatesOnceUnlessAllowedEvenAfterTheModelIsBack) {
    struct Case {
        bool multiple;
        bool secondResult;
        std::vector<std::string> calls;
    };
    // The calls follow the test's steps: two activations, a return to the model, one more
    // activation. With a single use allowed, the later two are refused and add no entry. The bare
    // "death:" comes from calling without a reason.
    const Case cases[] = {
        {false, false, {"ragdoll", "death:", "original"}},
        {true, true, {"ragdoll", "death:", "ragdoll", "death:", "original", "ragdoll", "death:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "canActiveMultipleTimes " << c.multiple);
        RagdollRig rig(true, true, true, c.multiple);
        EXPECT_TRUE(rig.death->ActiveRagdoll());
        EXPECT_EQ(rig.death->ActiveRagdoll(), c.secondResult);

        EXPECT_TRUE(rig.death->ActiveOriginal());
        EXPECT_FALSE(rig.ragdollCopy.IsActiveSelf());
        EXPECT_TRUE(rig.model.IsActiveSelf());

        EXPECT_EQ(rig.death->ActiveRagdoll(), c.secondResult);
        // Ties the model to the outcome: an accepted third call hides it again, a refused one
        // leaves it shown.
        EXPECT_EQ(rig.model.IsActiveSelf(), !c.secondResult) << "a refused call changes nothing";
        EXPECT_EQ(rig.record.calls, c.calls);
    }
}

TEST(DeathRagdoll, KeepingTheModelShownOrItsPoseOutIsTheAuthorsChoice) {
    RagdollRig rig(true, false, false);
    Pose(rig.model);
    EXPECT_TRUE(rig.death->ActiveRagdoll("fall"));

    EXPECT_TRUE(rig.model.IsActiveSelf());
    EXPECT_TRUE(rig.ragdollCopy.IsActiveSelf());
    EXPECT_EQ(rig.ragdollCopy.Parent(), &rig.champion);
    // Pose put the model's Leg at (4, 8, -4), so a zero here shows that the ragdoll's bone was
    // left alone.
    ExpectNear(Bone(rig.ragdollCopy, "Hips/Leg").GetTransform().LocalPosition(), {0, 0, 0},
               "pose not copied");
}

TEST(DeathRagdoll, PairingAtFirstUseTakesInBonesAddedAfterCreation) {
    struct Case {
        bool preCopyBones;
        glm::vec3 tail;
    };
    // Paired at first use, the lists include the Tail and it moves to (7, 7, 7). Paired on
    // creation, they were made before the Tail existed, so it stays at zero.
    const Case cases[] = {{false, {7, 7, 7}}, {true, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preCopyBones " << c.preCopyBones);
        RagdollRig rig(c.preCopyBones, false);
        // Both tails are made after the rig, and so after the component's creation, which is what
        // tells the two cases apart.
        SceneObject& tail = rig.world.CreateObject("Tail", Bone(rig.model, "Hips"));
        SceneObject& ragdollTail = rig.world.CreateObject("Tail", Bone(rig.ragdollCopy, "Hips"));
        tail.GetTransform().SetLocalPosition({7, 7, 7});

        EXPECT_TRUE(rig.death->ActiveRagdoll());
        ExpectNear(ragdollTail.GetTransform().LocalPosition(), c.tail, "Tail");
    }
}

TEST(DeathRagdoll, DisablingTheEffectHidesTheRagdoll) {
    RagdollRig rig;
    EXPECT_TRUE(rig.death->ActiveRagdoll());
    rig.death->SetEnabled(false);
    EXPECT_FALSE(rig.ragdollCopy.IsActiveSelf());
}

TEST(DeathRagdoll, WithoutARagdollItRefusesAndReports) {
    // Outlives the world declared after it, as the listener keeps a reference to it.
    RagdollRecord record;
    testing_support::HeadlessWorld headless;
    SceneObject& model = headless.World().CreateObject("model");
    DeathRagdoll* death = nullptr;
    {
        engine::World::ConstructionScope scope(headless.World());
        death = &model.AddComponent<DeathRagdoll>();
        death->SetOriginal(model);
    }
    death->onDeath.AddListener([&](const std::string&) { record.calls.push_back("death"); });
    EXPECT_FALSE(death->ActiveRagdoll());
    // Going back to the model needs no ragdoll, so this succeeds where activating the ragdoll
    // fails.
    EXPECT_TRUE(death->ActiveOriginal());
    EXPECT_TRUE(record.calls.empty());
    // Counted over creation and both calls together; the refused activation must not fire the
    // death event either.
    EXPECT_EQ(headless.LogLines().Count(LogLevel::Error,
                                        "model (DeathRagdoll) needs both a model and a ragdoll."),
              2);
}

// ---------------------------------------------------------------------------------------------
// Accessory meshes joined to a character's skeleton

// A character whose skeleton has two "Hand" bones: Hips/Spine/Chest/Hand comes first depth
// first, Hips/Arm/Hand is the shallower one. The glove carries its own copy of the bones it
// is weighted to, plus a "Tail" the character lacks, and a spare mesh it keeps hidden.
struct Accessory {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    std::shared_ptr<engine::Mesh> gloveMesh = std::make_shared<engine::Mesh>("glove");
    std::shared_ptr<engine::Mesh> strapMesh = std::make_shared<engine::Mesh>("strap");
    std::shared_ptr<engine::Material> toon = std::make_shared<engine::Material>("toon", "Toon");
    SceneObject& player = world.CreateObject("player");
    SceneObject& hips = world.CreateObject("Hips", player);
    // Spine is made before Arm, so a depth-first search reaches the Hand under Chest first. A
    // breadth-first search would find the one under Arm, which is a level higher.
    SceneObject& spine = world.CreateObject("Spine", hips);
    SceneObject& chest = world.CreateObject("Chest", spine);
    SceneObject& deepHand = world.CreateObject("Hand", chest);
    SceneObject& arm = world.CreateObject("Arm", hips);
    SceneObject& shallowHand = world.CreateObject("Hand", arm);

    // Builds the accessory the way its template would: fields first, then creation.
    SceneObject& Build(bool autoJoin, bool withJoins = true) {
        // Open until Build returns, so an AutoJoin finds the BoneJoins and the player already set,
        // although it is added before them. By the time the caller has the reference, the join may
        // already have been done.
        engine::World::ConstructionScope scope(world);
        SceneObject& glove = world.CreateObject("gloveAccessory");
        SceneObject& ownHips = world.CreateObject("Hips", glove);
        SceneObject& ownHand = world.CreateObject("Hand", ownHips);
        SceneObject& ownTail = world.CreateObject("Tail", ownHips);
        // The bone order Hand, Hips, Tail matters: ExpectJoinedMeshes checks the rebound bones at
        // the same indices.
        AddMesh(world.CreateObject("GloveMesh", glove), gloveMesh, {&ownHand, &ownHips, &ownTail});
        SceneObject& spare = world.CreateObject("SpareMesh", glove);
        AddMesh(spare, gloveMesh, {&ownHand});
        spare.SetActive(false);
        AddMesh(world.CreateObject("StrapMesh", ownHips), strapMesh, {&ownHips});
        if (autoJoin)
            glove.AddComponent<AutoJoin>();
        if (withJoins)
            glove.AddComponent<BoneJoins>().objPlayer = player;
        return glove;
    }

    void AddMesh(SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                 std::vector<Ref<SceneObject>> bones) {
        auto& rend = object.AddComponent<engine::SkinnedMeshRenderer>();
        rend.SetSharedMesh(std::move(mesh));
        rend.SetSharedMaterial(toon);
        rend.SetBones(std::move(bones));
    }
};

void ExpectJoinedMeshes(Accessory& a, const std::vector<SceneObject*>& joined) {
    // Hierarchy order: the strap hangs under the accessory's Hips, above the glove mesh.
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0]->GetName(), "StrapMesh");
    EXPECT_EQ(joined[1]->GetName(), "GloveMesh");
    for (SceneObject* object : joined)
        EXPECT_EQ(object->Parent(), &a.player) << object->GetName();

    auto* glove = joined[1]->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(glove, nullptr);
    // The bone without a match keeps its place as null. Skin weights refer to bones by index, so
    // dropping it would shift the ones after it.
    ASSERT_EQ(glove->Bones().size(), 3u);
    EXPECT_EQ(glove->Bones()[0], &a.deepHand) << "first Hand met depth first";
    EXPECT_EQ(glove->Bones()[1], &a.hips);
    EXPECT_EQ(glove->Bones()[2], nullptr) << "the character has no Tail";
    // The joined object uses the very same mesh and material, not copies of them.
    EXPECT_EQ(glove->SharedMesh(), a.gloveMesh);
    EXPECT_EQ(glove->SharedMaterial(), a.toon);

    auto* strap = joined[0]->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(strap, nullptr);
    EXPECT_EQ(strap->Bones(), std::vector<Ref<SceneObject>>{&a.hips});
    EXPECT_EQ(strap->SharedMesh(), a.strapMesh);
}

TEST(BoneJoins, RebindsEveryShownMeshToTheCharactersBonesByName) {
    Accessory a;
    // Moves the character off the origin so that a mesh placed at the origin can be told from one
    // placed at the character.
    a.player.GetTransform().SetPosition({3, 0, 0});
    SceneObject& glove = a.Build(false);

    // Built without AutoJoin, so nothing has been joined yet and AddLimb can be tested on its own,
    // with its returned list.
    std::vector<SceneObject*> joined = glove.GetComponent<BoneJoins>()->AddLimb(glove);
    ExpectJoinedMeshes(a, joined);
    ExpectNear(joined[1]->GetTransform().Position(), {0, 0, 0}, "made at the origin, kept there");
    EXPECT_EQ(a.player.Children().size(), 3u);  // Hips and the two meshes
}

TEST(AutoJoin, MovesTheAccessoryMeshesOntoTheCharacterAndRemovesTheAccessory) {
    Accessory a;
    // A Ref turns null once its object is gone. Right after the build the accessory is only marked
    // for removal; the step below completes it.
    Ref<SceneObject> glove = &a.Build(true);
    ASSERT_EQ(a.player.Children().size(), 3u);
    // Child 0 is the character's own Hips, so the joined meshes are children 1 and 2.
    ExpectJoinedMeshes(a, {a.player.Children()[1], a.player.Children()[2]});
    EXPECT_TRUE(glove->IsDestroying());
    a.headless.Step();
    EXPECT_FALSE(glove);
    // Checked after the accessory is gone: the mesh must hang on the character's bones, not on
    // those destroyed with the accessory.
    EXPECT_EQ(a.player.Children()[2]->GetComponent<engine::SkinnedMeshRenderer>()->Bones()[0],
              &a.deepHand);
}

TEST(AutoJoin, WithoutBoneJoinsOrCharacterNothingMovesAndTheAuthoringErrorIsReported) {
    Accessory a;
    SceneObject& lone = a.Build(true, false);
    EXPECT_FALSE(lone.IsDestroying());
    EXPECT_TRUE(a.headless.LogLines().Contains(
        LogLevel::Error, "gloveAccessory (AutoJoin) needs a BoneJoins on the same object."));

    // Added without a player, which makes the missing character the only thing AddLimb can
    // complain about.
    auto& joins = lone.AddComponent<BoneJoins>();
    EXPECT_TRUE(joins.AddLimb(lone).empty());
    EXPECT_TRUE(a.headless.LogLines().Contains(
        LogLevel::Error, "gloveAccessory (BoneJoins) has no character to join the meshes to."));
    // Only the character's own Hips is left: neither failure may move a part of the meshes across.
    EXPECT_EQ(a.player.Children().size(), 1u);
}

}  // namespace
