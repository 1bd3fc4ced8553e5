// World transforms are cached: every mutation must reach the cache of the transform and of
// everything below it, and nothing else. Each case mutates a small tree whose caches were just
// filled, then compares every world value with one computed from scratch from the local values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// The world matrix, rotation and lossy scale composed in double precision along the chain.
struct Expected {
    // Column-major: entry c * 4 + r is column c, row r, so the translation sits in entries 12 to
    // 14. It starts as zeros, and FromScratch sets the identity before multiplying.
    std::array<double, 16> m{};
    Quaternion rotation{};
    Vector3 lossyScale{1, 1, 1};

    // Treats p as a point, with an implied fourth coordinate of 1, so the translation column is
    // added in full.
    Vector3 Apply(Vector3 p) const {
        return {static_cast<float>(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]),
                static_cast<float>(m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]),
                static_cast<float>(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14])};
    }
};

// Uses just the parent links and local values, never a cached world value, so a stale cache cannot
// leak into the expectation.
Expected FromScratch(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p; p = p->Parent()) chain.push_back(p);
    Expected e;
    e.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The chain was gathered from the transform upwards, for C as C, B, A. Walking it backwards
    // composes from the root down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& link = **it;
        const Quaternion q = link.LocalRotation();
        const Vector3 s = link.LocalScale();
        // The first three columns are the rotated axes, each stretched by its own scale, and the
        // fourth is the position: scale first, then rotate, then translate.
        const Vector3 cols[4] = {q * Vector3::Right() * s.x, q * Vector3::Up() * s.y, q * Vector3::Forward() * s.z,
                                 link.LocalPosition()};
        std::array<double, 16> local{};
        for (int c = 0; c < 4; ++c) {
            local[c * 4 + 0] = cols[c].x;
            local[c * 4 + 1] = cols[c].y;
            local[c * 4 + 2] = cols[c].z;
            local[c * 4 + 3] = c == 3 ? 1.0 : 0.0;
        }
        std::array<double, 16> product{};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // Parent matrix times local matrix. The order matters, since swapping the factors
                // would apply the parent's transform first.
                for (int k = 0; k < 4; ++k) product[c * 4 + r] += e.m[k * 4 + r] * local[c * 4 + k];
            }
        }
        e.m = product;
        // Rotation is composed apart from scale, because the axes of a sheared matrix no longer
        // form a pure rotation. Normalizing keeps rounding from building up along the chain.
        e.rotation = (e.rotation * q).Normalized();
        // Multiplied per axis with rotation left out, which is why it is called lossy. For C this
        // gives (2, 1, 1) * (1, 0.5, 1.5) * (1, 2, 1) = (2, 1, 1.5).
        e.lossyScale = Vector3::Scale(e.lossyScale, s);
    }
    return e;
}

// A        root, turned and scaled unevenly, so the grandchild's matrix has shear
// ├─ B     child
// │  └─ C  grandchild
// └─ B2    second child
// D        another root, the destination of re-parenting
struct Tree {
    // Must stay the first member: members are initialized in the order declared, and Make needs
    // the scene. In the same way a parent has to be declared before its children.
    Scene scene;
    Transform& a = Make("A", nullptr, {1, 2, 3}, {10, 30, 0}, {2, 1, 1});
    Transform& b = Make("B", &a, {0, 1, 2}, {0, 45, 20}, {1, 0.5f, 1.5f});
    Transform& c = Make("C", &b, {1, 0, -1}, {5, 0, 60}, {1, 2, 1});
    Transform& b2 = Make("B2", &a, {-1, 0, 0}, {}, {1, 1, 1});
    Transform& d = Make("D", nullptr, {-4, 0, 5}, {0, -90, 0}, {1.5f, 1.5f, 1.5f});

    Transform& Make(const char* name, Transform* parent, Vector3 position, Vector3 euler, Vector3 scale) {
        Transform& t = scene.CreateGameObject(name, parent).transform();
        // The parent is set at creation, so the values below are relative to it.
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
    // The order is fixed, so a version noted before a mutation can be matched by index afterwards.
    std::array<Transform*, 5> All() { return {&a, &b, &c, &b2, &d}; }
};

// Fills every cache the way systems do in a frame.
void ReadAll(Tree& tree) {
    float m[16];
    for (Transform* t : tree.All()) {
        (void)t->Position();
        (void)t->Rotation();
        (void)t->LossyScale();
        // The matrix itself is discarded; the reads matter because they leave the caches filled,
        // and a mutation then has something to invalidate.
        t->LocalToWorld(m);
    }
}

// Checks each kind of world read separately, since a transform could refresh one and leave another
// stale.
void ExpectMatchesFromScratch(const Transform& t) {
    SCOPED_TRACE(t.gameObject().Name());
    const Expected e = FromScratch(t);
    float m[16];
    t.LocalToWorld(m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], e.m[static_cast<size_t>(i)], 1e-4) << "matrix entry " << i;
    const Vector3 p = t.Position();
    EXPECT_NEAR(p.x, e.m[12], 1e-4);
    EXPECT_NEAR(p.y, e.m[13], 1e-4);
    EXPECT_NEAR(p.z, e.m[14], 1e-4);
    // Compared by angle rather than by component, as q and -q are the same rotation.
    EXPECT_LT(Quaternion::Angle(t.Rotation(), e.rotation), 0.05f);
    const Vector3 s = t.LossyScale();
    EXPECT_NEAR(s.x, e.lossyScale.x, 1e-5f);
    EXPECT_NEAR(s.y, e.lossyScale.y, 1e-5f);
    EXPECT_NEAR(s.z, e.lossyScale.z, 1e-5f);
    // Three different non-zero coordinates, so swapped axes or a wrong sign cannot cancel out.
    const Vector3 local{0.3f, -1.2f, 0.7f};
    const Vector3 world = t.TransformPoint(local);
    const Vector3 expected = e.Apply(local);
    EXPECT_NEAR(world.x, expected.x, 1e-4f);
    EXPECT_NEAR(world.y, expected.y, 1e-4f);
    EXPECT_NEAR(world.z, expected.z, 1e-4f);
    const Vector3 back = t.InverseTransformPoint(world);
    // The round trip goes through the inverse as well, so it gets a wider tolerance than the
    // forward transform.
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
    EXPECT_NEAR(back.z, local.z, 1e-3f);
}

struct MutationCase {
    const char* name;
    std::function<void(Tree&)> mutate;
    // Names of the transforms whose world values may have changed; every other keeps its version.
    std::string moved;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const MutationCase& c, std::ostream* os) { *os << c.name; }

class TransformMutations : public ::testing::TestWithParam<MutationCase> {};

TEST_P(TransformMutations, LeaveEveryWorldValueAsComputedFromScratch) {
    const MutationCase& mc = GetParam();
    Tree tree;
    ReadAll(tree);
    std::array<uint32_t, 5> before{};
    // Versions are noted after the caches were filled, so a difference later comes from the
    // mutation.
    for (size_t i = 0; i < before.size(); ++i) before[i] = tree.All()[i]->WorldVersion();

    mc.mutate(tree);

    for (size_t i = 0; i < before.size(); ++i) {
        const Transform& t = *tree.All()[i];
        ExpectMatchesFromScratch(t);
        // Each name in the list ends with a space, so looking for "B " does not match inside "B2
        // ".
        const bool inMoved = mc.moved.find(t.gameObject().Name() + " ") != std::string::npos;
        // Checked in both directions: a moved transform must get a new version, and one outside
        // the change must keep its old one.
        EXPECT_EQ(t.WorldVersion() != before[i], inMoved) << t.gameObject().Name() << " version";
    }
}

const Quaternion TURN = Quaternion::Euler(20, -35, 15);

// Each case names its mutation and the transforms it may move. Moving to a new parent lists the
// moved subtree even when the world placement is kept. The last argument turns the case name into
// the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformMutations,
    ::testing::Values(
        MutationCase{"RootLocalPosition", [](Tree& t) { t.a.SetLocalPosition({4, -1, 2}); }, "A B C B2 "},
        MutationCase{"RootWorldPosition", [](Tree& t) { t.a.SetPosition({-3, 0, 1}); }, "A B C B2 "},
        MutationCase{"RootLocalRotation", [](Tree& t) { t.a.SetLocalRotation(TURN); }, "A B C B2 "},
        MutationCase{"RootEulerAngles", [](Tree& t) { t.a.SetLocalEulerAngles({0, 90, 0}); }, "A B C B2 "},
        MutationCase{"RootScale", [](Tree& t) { t.a.SetLocalScale({0.5f, 3, 1}); }, "A B C B2 "},
        MutationCase{"MiddleWorldPosition", [](Tree& t) { t.b.SetPosition({2, 2, 2}); }, "B C "},
        MutationCase{"MiddleWorldRotation", [](Tree& t) { t.b.SetRotation(TURN); }, "B C "},
        MutationCase{"MiddleScale", [](Tree& t) { t.b.SetLocalScale({2, 2, 0.5f}); }, "B C "},
        MutationCase{"MiddleLookAt", [](Tree& t) { t.b.LookAt({10, 0, 10}); }, "B C "},
        MutationCase{"LeafLocalPosition", [](Tree& t) { t.c.SetLocalPosition({0, 3, 0}); }, "C "},
        MutationCase{"LeafWorldPosition", [](Tree& t) { t.c.SetPosition({5, 5, 5}); }, "C "},
        MutationCase{"LeafWorldRotation", [](Tree& t) { t.c.SetRotation(TURN); }, "C "},
        MutationCase{"SameValueChangesNothing", [](Tree& t) { t.a.SetLocalPosition(t.a.LocalPosition()); }, ""},
        MutationCase{"MiddleToOtherRootKeepingWorld", [](Tree& t) { t.b.SetParent(&t.d); }, "B C "},
        MutationCase{"MiddleToOtherRootKeepingLocal", [](Tree& t) { t.b.SetParent(&t.d, false); }, "B C "},
        MutationCase{"LeafToRoot", [](Tree& t) { t.c.SetParent(nullptr, false); }, "C "},
        MutationCase{"LeafToSibling", [](Tree& t) { t.c.SetParent(&t.b2, false); }, "C "},
        MutationCase{"MiddleReparentedThenNewParentMoved",
                     [](Tree& t) {
                         t.b.SetParent(&t.d, false);
                         // Fills the caches under the new parent, so the move of D must reach B
                         // and C through the new link to make them stale again.
                         ReadAll(t);
                         t.d.SetPosition({0, 9, 0});
                     },
                     "B C D "},
        MutationCase{"OldParentMovedAfterReparent",
                     [](Tree& t) {
                         t.b.SetParent(&t.d, false);
                         ReadAll(t);
                         // A's move must no longer be carried over to B and C. They are listed
                         // because the change of parent itself moved them.
                         t.a.SetPosition({0, -9, 0});
                     },
                     "A B C B2 "},
        MutationCase{"SiblingOrderThenRootMoved",
                     [](Tree& t) {
                         t.b.SetAsLastSibling();
                         // Swaps the siblings back: B, B2 became B2, B in the line above and is B,
                         // B2 again here. Turning the root must then still reach both.
                         t.b2.SetSiblingIndex(1);
                         t.a.SetLocalRotation(TURN);
                     },
                     "A B C B2 "},
        MutationCase{"SiblingOrderAlone", [](Tree& t) { t.b.SetSiblingIndex(1); }, ""},
        MutationCase{"RootMovedTwiceWithTheLeafReadBetween",
                     [](Tree& t) {
                         t.a.SetPosition({3, 3, 3});
                         (void)t.c.Position();
                         // The read refreshed the leaf while B2 was left unread, so this second
                         // move has to get through to a mix of fresh and stale transforms.
                         t.a.SetPosition({-3, 3, 3});
                     },
                     "A B C B2 "},
        MutationCase{"RootTurnedTwiceWithOnlyTheLeafRotationReadBetween",
                     [](Tree& t) {
                         t.a.SetLocalRotation(TURN);
                         (void)t.c.Rotation();
                         // Reading a rotation need not refresh the position or matrix, so this
                         // turn must invalidate the leaf's rotation even if other values are still
                         // stale.
                         t.a.SetLocalEulerAngles({0, 0, 90});
                     },
                     "A B C B2 "},
        MutationCase{"RootTurnedTwiceWithOnlyTheLeafPositionReadBetween",
                     [](Tree& t) {
                         t.a.SetLocalRotation(TURN);
                         (void)t.c.Position();
                         // The mirror of the case above: here the position was the value refreshed
                         // between the turns.
                         t.a.SetLocalEulerAngles({0, 0, 90});
                     },
                     "A B C B2 "},
        MutationCase{"RootMovedTwiceWithNothingReadBetween",
                     [](Tree& t) {
                         t.a.SetPosition({3, 3, 3});
                         // B is changed while it is already stale from A's move, and its new local
                         // value must still show in the final result.
                         t.b.SetLocalPosition({0, 0, 4});
                         t.a.SetLocalRotation(TURN);
                     },
                     "A B C B2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves, turns and scales the top of a chain of three and reads the bottom after each step, so
// each expected position builds on the last.
TEST(TransformCache, GrandchildSeesEveryChangeOfItsGrandparent) {
    Scene scene;
    Transform& grandparent = scene.CreateGameObject("grandparent").transform();
    Transform& parent = scene.CreateGameObject("parent", &grandparent).transform();
    Transform& child = scene.CreateGameObject("child", &parent).transform();
    parent.SetLocalPosition({0, 0, 1});
    child.SetLocalPosition({0, 0, 1});
    const auto expectAt = [&](Vector3 p) {
        EXPECT_NEAR(child.Position().x, p.x, 1e-5f);
        EXPECT_NEAR(child.Position().y, p.y, 1e-5f);
        EXPECT_NEAR(child.Position().z, p.z, 1e-5f);
    };
    // Two local offsets of 1 along z add up to 2.
    expectAt({0, 0, 2});
    grandparent.SetPosition({5, 0, 0});
    expectAt({5, 0, 2});
    // +90 degrees about +y turns +z into +x.
    grandparent.SetLocalEulerAngles({0, 90, 0});
    // The offset of 2 along z now points along x: 5 + 2 = 7.
    expectAt({7, 0, 0});
    grandparent.SetLocalScale({1, 1, 3});
    // Scale applies before the turn, so the offset grows to 2 * 3 = 6 along x: 5 + 6 = 11.
    expectAt({11, 0, 0});
    // The direction follows the turn but stays of length 1 despite the scale of 3.
    EXPECT_NEAR(child.Forward().x, 1.0f, 1e-5f);
}

TEST(TransformCache, VersionsTellAWatcherAboutChangesMadeWhileTheTransformWasStale) {
    Scene scene;
    Transform& root = scene.CreateGameObject("root").transform();
    Transform& leaf = scene.CreateGameObject("leaf", &root).transform();
    const uint32_t seen = leaf.WorldVersion();
    const uint32_t seenHierarchy = leaf.HierarchyVersion();
    root.SetPosition({1, 0, 0});  // leaf goes stale
    root.SetPosition({2, 0, 0});  // and stays stale: nothing is marked again
    // A watcher that reads the version late must still learn of the moves, though it read nothing
    // from the leaf in between.
    EXPECT_NE(leaf.WorldVersion(), seen);
    // Moving an ancestor changes where the leaf is, not which transforms stand above it, so this
    // version stays the same.
    EXPECT_EQ(leaf.HierarchyVersion(), seenHierarchy);

    const uint32_t afterMove = leaf.WorldVersion();
    Transform& other = scene.CreateGameObject("other").transform();
    root.SetParent(&other);
    EXPECT_NE(leaf.HierarchyVersion(), seenHierarchy) << "a grandparent's new parent changes the leaf's chain";
    EXPECT_NE(leaf.WorldVersion(), afterMove);
}

// A zero scale has no inverse, so turning a world position into a local one by plain division
// would yield infinity or NaN.
TEST(TransformCache, ZeroScaleParentKeepsChildLocalsFinite) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("parent").transform();
    Transform& child = scene.CreateGameObject("child", &parent).transform();
    parent.SetLocalScale({0, 1, 1});
    parent.SetLocalEulerAngles({0, 30, 0});
    child.SetPosition({3, 2, 1});
    const Vector3 local = child.LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z))
        << local.x << ", " << local.y << ", " << local.z;
    // Just y is compared: the parent's turn about y leaves that axis alone and its y scale is 1,
    // while the flattened local x axis lies in the x-z plane, where the requested point can't be
    // reached.
    EXPECT_NEAR(child.Position().y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
