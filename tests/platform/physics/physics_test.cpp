/*
 * Puts colliders and bodies into a scene, then compares ray casts, trigger reports and body motion
 * with values worked out by hand. A typical case builds objects through the fixture's helpers,
 * takes up changes with Physics::SyncTransforms or RunFrames, and asks through Cast or Physics
 * itself. Trigger cases instead compare `trace`, one string that the probes on both sides of a
 * pair write to, so the order of the reports is tested as well as their number. Cases that loop
 * over a table empty the world between rounds, or else one round's colliders would stand in the
 * next one's rays.
 */
#include "platform/physics/physics.h"

#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/polygon.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

// Shared by all probes, so that reports from different objects fall into one sequence. Cases clear
// it between stages to compare just what the last stage added.
std::string trace;

/// Writes "object+other" on enter and "object-other" on exit, and runs `onEnter` inside the enter hook.
class TriggerProbe : public Component, public TriggerHandler {
  ENGINE_OBJECT(TriggerProbe, Component);

 public:
  // May stay empty; calling an empty std::function throws, so both hooks test it first.
  std::function<void(Collider&)> onEnter;
  std::function<void(Collider&)> onExit;

  void OnTriggerEnter(Collider& other) override {
    // Written before `onEnter` runs, so whatever the callback sets off is traced after its cause:
    // a callback that destroys the other side gives "area+a area-a ", not the reverse.
    trace += fmt::format("{}+{} ", Name(), other.Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    trace += fmt::format("{}-{} ", Name(), other.Name());
    if (onExit) onExit(other);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  // The test framework builds a new fixture for each test, so no test sees reports left by an
  // earlier one.
  PhysicsTest() { trace.clear(); }

  template <class T>
  static T& Make(std::string_view name, Vector3 position, int layer = 0) {
    auto* object = New<SceneObject>(name);
    object->SetLayer(layer);
    // Layer and position are set before the component is added, so the collider comes into play
    // already in place. The "a collider added" check casts right after Make, with no sync, and
    // relies on this.
    object->GetTransform().SetPosition(position);
    return *object->AddComponent<T>();
  }

  /// Two triangles from (-s, y, -s) to (s, y, s).
  static Mesh& Floor(float s, float y = 0) {
    auto* mesh = New<Mesh>();
    const Vector3 corners[] = {{-s, y, -s}, {-s, y, s}, {s, y, s}, {s, y, -s}};
    // Both triangles share the diagonal from corner 0 to corner 2 and are wound alike: (v1 - v0) x
    // (v2 - v0) points to +y for each.
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    mesh->SetPositions(corners);
    mesh->SetIndices(indices);
    return *mesh;
  }

  /// A mover: a sphere with a body that its transform moves.
  static SphereCollider& Mover(std::string_view name, Vector3 position) {
    auto& sphere = Make<SphereCollider>(name, position);
    sphere.GetObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
    sphere.GetObject().AddComponent<TriggerProbe>();
    return sphere;
  }

  // A trigger reaching 2 units each way from its position, with no body of its own: the mover
  // brings the body. A mover 1 unit from the centre is inside, one 10 units away is outside.
  static BoxCollider& Area(std::string_view name, Vector3 position) {
    auto& box = Make<BoxCollider>(name, position);
    box.SetSize({4, 4, 4});
    box.SetIsTrigger(true);
    box.GetObject().AddComponent<TriggerProbe>();
    return box;
  }

  // Turns the flag and out parameter of Raycast into an optional, empty on a miss. `direction` is
  // passed on as given, not normalised.
  static std::optional<RaycastHit> Cast(Vector3 from, Vector3 direction, int mask = Physics::kAllLayers,
                                        float length = Math::kInfinity) {
    RaycastHit hit;
    if (!Physics::Raycast({from, direction}, hit, length, mask)) return std::nullopt;
    return hit;
  }
};

// Compares each axis on its own, so a failure shows which one is off; `why` names the table row.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& why) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << why;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << why;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << why;
}

TEST_F(PhysicsTest, RaysMeetEachKindOfColliderWhereGeometrySays) {
  struct Case {
    std::string why;
    // Kept as a function and run inside the loop, so that just one row's collider exists at a
    // time.
    std::function<void()> build;
    Vector3 from, direction;
    float distance;
    Vector3 normal;
  };
  const Case cases[] = {
      {"box of edge 2",
       [] {
         Make<BoxCollider>("c", {0, 0, 10}).SetSize({2, 2, 2});
       },
       {},
       {0, 0, 1},
       9,
       {0, 0, -1}},
      {"box scaled by its object",
       [] {
         // The default edge of 1 doubled by the scale: the near face is at 10 - 1 = 9, as for the
         // box of edge 2 above.
         Make<BoxCollider>("c", {0, 0, 10}).GetTransform().SetLocalScale({2, 2, 2});
       },
       {},
       {0, 0, 1},
       9,
       {0, 0, -1}},
      {"box off its centre",
       [] {
         // The centre shifts to z = 10 - 3 = 7 and the half edge is 0.5, so the face is met at
         // 6.5.
         Make<BoxCollider>("c", {0, 0, 10}).SetCenter({0, 0, -3});
       },
       {},
       {0, 0, 1},
       6.5f,
       {0, 0, -1}},
      {"turned box",
       [] {
         auto& box = Make<BoxCollider>("c", {0, 0, 10});
         box.SetSize({2, 2, 6});
         // The quarter turn lays the 6 long side along x, leaving a depth of 2 along the ray: 10 -
         // 1 = 9. If the turn were ignored the answer would be 10 - 3 = 7.
         box.GetTransform().SetEulerAngles({0, 90, 0});
       },
       {},
       {0, 0, 1},
       9,
       {0, 0, -1}},
      {"sphere",
       [] {
         Make<SphereCollider>("c", {0, 0, 10}).SetRadius(2);
       },
       {},
       {0, 0, 1},
       8,
       {0, 0, -1}},
      {"capsule side",
       [] {
         Make<CapsuleCollider>("c", {0, 0, 10});
       },
       {0, 0.5f, 0},
       {0, 0, 1},
       9.5f,
       {0, 0, -1}},
      {"capsule end",
       [] {
         // The height counts the round ends: half of 4 puts the top at y = 2, and 10 - 2 = 8.
         Make<CapsuleCollider>("c", {0, 0, 0}).SetHeight(4);
       },
       {0, 10, 0},
       {0, -1, 0},
       8,
       {0, 1, 0}},
      {"capsule along x",
       [] {
         auto& capsule = Make<CapsuleCollider>("c", {0, 0, 0});
         capsule.SetDirection(CapsuleCollider::X);
         // Half of 6 reaches x = -3, which is 7 from the start at -10. A capsule left upright
         // would be met at its radius instead, much farther on.
         capsule.SetHeight(6);
       },
       {-10, 0, 0},
       {1, 0, 0},
       7,
       {-1, 0, 0}},
      {"mesh from above",
       [this] {
         Make<MeshCollider>("c", {0, 2, 0}).sharedMesh = &Floor(5);
       },
       {1, 10, 1},
       {0, -1, 0},
       8,
       {0, 1, 0}},
      {"mesh from below",
       [this] {
         // The floor's winding faces up, yet the ray from below must meet it too, with the normal
         // turned towards the ray: from -10 to 2 is 12.
         Make<MeshCollider>("c", {0, 2, 0}).sharedMesh = &Floor(5);
       },
       {1, -10, 1},
       {0, 1, 0},
       12,
       {0, -1, 0}},
      {"unnormalised direction",
       [] {
         // Distance is in world units, not in multiples of the direction's length: 10 - 0.5 = 9.5,
         // although the direction is 7 long.
         Make<SphereCollider>("c", {0, 0, 10});
       },
       {},
       {0, 0, 7},
       9.5f,
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    c.build();
    // Needed for the rows that change the transform or set the mesh after Make has already added
    // the collider.
    Physics::SyncTransforms();
    const auto hit = Cast(c.from, c.direction);
    // Stops the test on a miss, since the lines below read through the optional.
    ASSERT_TRUE(hit) << c.why;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.why;
    ExpectNear(hit->point, c.from + Normalized(c.direction) * c.distance, c.why);
    ExpectNear(hit->normal, c.normal, c.why);
    EXPECT_EQ(hit->collider->Name(), "c") << c.why;
    ObjectTable::DestroyAll();
  }
}

// The library's own test of a ray against a convex shape iterates, and errs by a share of the shape's size; a box is
// met where it is, however large, far from its centre, turned, and by each kind of cast.
TEST_F(PhysicsTest, ARayMeetsABoxExactlyHoweverLargeItIs) {
  struct Case {
    const char* why;
    float size;
    Vector3 from;
  };
  for (const auto& [why, size, from] :
       {Case{"100 units, centre", 100, {0, 50, 0}}, Case{"100 units, off the centre", 100, {37, 50, -41}},
        Case{"1000 units, near an edge", 1000, {480, 50, 455}},
        Case{"1000 units, from far above", 1000, {-312, 10002, 207}}}) {
    // Centre 1.5 plus half the thickness of 1 puts the top at y = 2 for every size.
    BoxCollider& ground = Make<BoxCollider>("ground", {0, 1.5f, 0});
    ground.SetSize({size, 1, size});
    Physics::SyncTransforms();
    const auto hit = Cast(from, {0, -1, 0});
    ASSERT_TRUE(hit) << why;
    EXPECT_NEAR(hit->point.y, 2, 1e-5f) << why;
    // Compared exactly: a ray straight down has no sideways part, so x must come back unchanged.
    EXPECT_EQ(hit->point.x, from.x) << why;
    EXPECT_NEAR(hit->normal.y, 1, 1e-6f) << why;
    std::array<RaycastHit, 8> hits;
    ASSERT_EQ(Physics::RaycastNonAlloc({from, {0, -1, 0}}, hits), 1) << why;
    EXPECT_NEAR(hits[0].point.y, 2, 1e-5f) << why;
    ObjectTable::DestroyAll();
  }

  // Turned a quarter about y and met from the side, slanting: the face at x = 10 - 0.5 of a box 1 deep and 600 wide.
  BoxCollider& wall = Make<BoxCollider>("wall", {10, 0, 0});
  wall.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  wall.SetSize({600, 600, 1});
  Physics::SyncTransforms();
  // The start at z = 250 is within the wall's half width of 300. Going 9.5 along x at a slope of
  // one half raises the ray by 4.75.
  const auto hit = Cast({0, 0, 250}, {1, 0.5f, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 9.5f, 1e-5f);
  EXPECT_NEAR(hit->point.y, 4.75f, 1e-5f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-6f);
  // The wall's top is at y = 300, so a level ray at 301 misses by 1.
  EXPECT_FALSE(Cast({0, 301, 0}, {1, 0, 0})) << "a ray that passes over it";
}

// A ray is cut to the box around everything in the world: wholly inside it is cast as it is, wholly beyond one side it
// meets nothing, and across a side it is cut. The box follows every change of the world, however a collider moves.
TEST_F(PhysicsTest, RaysMeetWhatIsThereWhereverTheyStartAndEndAsTheWorldChanges) {
  constexpr Vector3 kDown{0, -1, 0};
  // Marks rows that expect no hit; a real distance is not negative, so the two can't be confused.
  constexpr float kMiss = -1;
  struct Case {
    const char* why;
    Vector3 from, direction;
    float length, distance;
  };
  const auto check = [&](const Case& c) {
    const auto hit = Cast(c.from, c.direction, Physics::kAllLayers, c.length);
    if (c.distance == kMiss) {
      EXPECT_FALSE(hit) << c.why;
      return;
    }
    // Inside a lambda this returns from the lambda alone, so the remaining rows are still checked.
    ASSERT_TRUE(hit) << c.why;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.why;
    // Multiplies by the raw direction, so each row must give one of unit length; the slanting row
    // normalises its own.
    ExpectNear(hit->point, c.from + c.direction * c.distance, c.why);
  };

  auto& box = Make<BoxCollider>("box", {});
  Physics::SyncTransforms();
  // The box has edge 1, so its top is at 0.5. From y = 2 that is 1.5 away, and a length of 1.4
  // falls short. From y = 500 it is 499.5 away, and a length of 500.2 ends at -0.2, inside the
  // box. The slanting ray drops 400 while crossing 400, which gives 400 * sqrt(2).
  for (const Case& c :
       {Case{"short, inside", {0, 2, 0}, kDown, 3, 1.5f},
        Case{"from inside to far beyond", {0, 1, 0}, kDown, 1000, 0.5f},
        Case{"from far beyond to inside", {0, 500, 0}, kDown, 500.2f, 499.5f},
        Case{"from far beyond to far beyond", {0, 500, 0}, kDown, 1000, 499.5f},
        Case{"from far beyond, slanting", {-400, 400.5f, 0}, Normalized(Vector3{1, -1, 0}), 1000, 400 * std::sqrt(2.f)},
        Case{"short, inside, stopping before it", {0, 2, 0}, kDown, 1.4f, kMiss},
        Case{"wholly beyond one side", {-50, 500, 0}, {1, 0, 0}, 100, kMiss},
        Case{"beyond, heading away", {0, 5, 0}, {0, 1, 0}, 100, kMiss}})
    check(c);

  box.GetTransform().SetPosition({300, 0, 0});
  Physics::SyncTransforms();
  check({"a collider moved far off", {300, 2, 0}, kDown, 3, 1.5f});
  // The old place must be empty as well: a hit here would mean that the collider was copied rather
  // than moved.
  check({"where it was", {0, 2, 0}, kDown, 3, kMiss});

  Make<SphereCollider>("ball", {-300, 0, 0});
  check({"a collider added", {-300, 2, 0}, kDown, 3, 1.5f});

  SphereCollider& mover = Mover("mover", {0, 0, 300});
  Physics::SyncTransforms();
  check({"a kinematic body", {0, 2, 300}, kDown, 3, 1.5f});
  mover.GetTransform().SetPosition({0, 0, 600});
  Physics::SyncTransforms();
  check({"a kinematic body moved by its transform", {0, 2, 600}, kDown, 3, 1.5f});

  auto& flying = Make<SphereCollider>("flying", {0, 0, -300});
  auto& body = *flying.GetObject().AddComponent<Rigidbody>();
  body.useGravity = false;
  body.SetVelocity({0, 0, -6000});
  RunFrames(2);
  // Read after the steps, so the ray is aimed at where the transform says the body is; a hit shows
  // that transform and physics world agree.
  const Vector3 now = flying.GetTransform().Position();
  ASSERT_LT(now.z, -350) << "moved by the steps";
  check({"a body moved by the steps", now + Vector3{0, 2, 0}, kDown, 3, 1.5f});

  DestroyImmediate(&box.GetObject());
  // Cast with no sync in between: destroying takes the collider out at once.
  check({"a collider gone", {300, 2, 0}, kDown, 3, kMiss});
}

TEST_F(PhysicsTest, MasksChooseLayersAndAllHitsGiveEachColliderOnce) {
  Make<SphereCollider>("near", {0, 0, 5}, 1);
  Make<SphereCollider>("far", {0, 0, 50000}, 4);
  Make<MeshCollider>("ground", {0, 0, 20}, 1).sharedMesh = &Floor(3);
  Make<BoxCollider>("wall", {0, 0, 20}, 1).SetSize({10, 10, 1});
  Physics::SyncTransforms();  // takes up the ground's mesh

  EXPECT_EQ(Cast({}, {0, 0, 1})->collider->Name(), "near");
  // The sphere's near side is at 50000 - 0.5. Neighbouring floats are about 0.004 apart at that
  // size, hence the wider tolerance.
  EXPECT_NEAR(Cast({}, {0, 0, 1}, Physics::LayerBit(4))->distance, 49999.5f, 0.01f)
      << "an endless ray reaches any distance";
  EXPECT_FALSE(Cast({}, {0, 0, 1}, Physics::LayerBit(4), 1000)) << "a length stops it";
  EXPECT_FALSE(Cast({}, {0, 0, 1}, Physics::LayerBit(-1))) << "a missing layer has no bit";
  EXPECT_FALSE(Cast({}, {0, 0, 1}, Physics::LayerBit(2)));

  // The ray runs along the ground's plane, so it meets only the wall there; it meets both spheres.
  std::vector<std::string> names;
  for (const RaycastHit& hit : Physics::RaycastAll({{0, 0.25f, 0}, {0, 0, 1}})) {
    names.push_back(hit.collider->Name());
    if (hit.collider->Name() == "wall") {
      EXPECT_NEAR(hit.distance, 19.5f, 1e-3f) << "the nearest point of each";
    }
  }
  // Sorted so that the test doesn't depend on the order in which the hits are returned.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"far", "near", "wall"}));

  std::array<RaycastHit, 8> buffer;
  // Layer 1 leaves "near" and "wall"; "far" is on layer 4, and the level ray doesn't meet
  // "ground".
  EXPECT_EQ(Physics::RaycastNonAlloc({{0, 0.25f, 0}, {0, 0, 1}}, buffer, Math::kInfinity, Physics::LayerBit(1)), 2);
  // The ray meets three colliders, but the result counts those written, not those met.
  EXPECT_EQ(Physics::RaycastNonAlloc({{0, 0.25f, 0}, {0, 0, 1}}, std::span(buffer).first(1)), 1)
      << "colliders beyond the buffer are left out";
  // Straight down through the ground and the wall's top.
  EXPECT_EQ(Physics::RaycastNonAlloc({{1, 100, 20}, {0, -1, 0}}, buffer), 2);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsSwitchesAndMeshes) {
  auto& box = Make<BoxCollider>("box", {0, 0, 10});
  box.GetTransform().SetPosition({0, 0, 20});
  EXPECT_EQ(Cast({}, {0, 0, 1})->distance, 9.5f) << "a move waits for the next sync";
  Physics::SyncTransforms();
  EXPECT_EQ(Cast({}, {0, 0, 1})->distance, 19.5f);
  box.GetObject().SetLayer(3);
  RunFrames();
  EXPECT_FALSE(Cast({}, {0, 0, 1}, Physics::LayerBit(0))) << "a new layer is taken up once a frame";
  // Unlike a move or a new layer, switching the component or its object takes effect at once, so
  // the casts here follow without a sync.
  box.SetEnabled(false);
  EXPECT_FALSE(Cast({}, {0, 0, 1}));
  box.GetObject().SetActive(true);
  box.SetEnabled(true);
  EXPECT_TRUE(Cast({}, {0, 0, 1}));
  box.GetObject().SetActive(false);
  EXPECT_FALSE(Cast({}, {0, 0, 1}));
  // Resized while out of play; the new depth must hold when it comes back: 20 - 4 / 2 = 18.
  box.SetSize({1, 1, 4});
  box.GetObject().SetActive(true);
  EXPECT_NEAR(Cast({}, {0, 0, 1})->distance, 18, 1e-4f);

  // The box stays in the world at z = 20, clear of these downward rays at x = z = 0.
  auto& ground = Make<MeshCollider>("ground", {});
  EXPECT_FALSE(Cast({0, 10, 0}, {0, -1, 0})) << "no mesh, nothing solid";
  Mesh& mesh = Floor(1);
  ground.sharedMesh = &mesh;
  Physics::SyncTransforms();
  EXPECT_NEAR(Cast({0, 10, 0}, {0, -1, 0})->distance, 10, 1e-4f) << "a mesh set late";
  const Vector3 raised[] = {{-1, 3, -1}, {-1, 3, 1}, {1, 3, 1}, {1, 3, -1}};
  // Changes the vertices inside the same mesh, so the collider's pointer stays equal and can't
  // show that anything changed.
  mesh.SetPositions(raised);
  ground.SetEnabled(false);
  ground.SetEnabled(true);
  EXPECT_NEAR(Cast({0, 10, 0}, {0, -1, 0})->distance, 7, 1e-4f) << "switching off and on takes the new triangles";
  ground.sharedMesh = nullptr;
  Physics::SyncTransforms();
  EXPECT_FALSE(Cast({0, 10, 0}, {0, -1, 0}));
}

// A mesh whose vertices 16 bits can all name is kept with narrow indices, a larger one with wide ones: either way the
// triangles are those that the indices name, up to the last vertex.
TEST_F(PhysicsTest, MeshTrianglesNameTheirVerticesWhateverTheMeshSize) {
  // Around the limit of 16 bits: 65536 vertices have 65535 as their last index, which still fits,
  // while 65537 need index 65536, which doesn't.
  for (const size_t count : {size_t{65536}, size_t{65537}, size_t{70000}}) {
    // Only the last four vertices make the floor, at a height of its own; the rest lie far away.
    std::vector<Vector3> positions(count, Vector3{500, 500, 500});
    // Gives heights 2, 3 and 0 for the three counts, so each round expects an answer of its own.
    const float y = static_cast<float>(count % 7);
    const uint32_t last = static_cast<uint32_t>(count - 1);
    positions[last - 3] = {-2, y, -2};
    positions[last - 2] = {-2, y, 2};
    positions[last - 1] = {2, y, 2};
    positions[last] = {2, y, -2};
    const uint32_t indices[] = {last - 3, last - 2, last - 1, last - 3, last - 1, last};
    auto* mesh = New<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetIndices(indices);
    Make<MeshCollider>("floor", {}).sharedMesh = mesh;
    Physics::SyncTransforms();
    // At x = 1, z = -1 the ray falls in the second triangle, the one that uses the very last
    // vertex.
    const auto hit = Cast({1, 10, -1}, {0, -1, 0});
    ASSERT_TRUE(hit) << count << " vertices";
    EXPECT_NEAR(hit->point.y, y, 1e-4f) << count << " vertices";
    // A triangle that wrongly took one of the far vertices would stretch from the floor towards
    // (500, 500, 500) and could be met here.
    EXPECT_FALSE(Cast({400, 1000, 400}, {0, -1, 0})) << count << " vertices: nothing where only unused ones lie";
    ObjectTable::DestroyAll();
  }
}

TEST_F(PhysicsTest, TriggersReportEachEnterAndExitOnceOnBothSides) {
  Area("area", {});
  auto& a = Mover("a", {10, 0, 0});
  auto& b = Mover("b", {-10, 0, 0});
  Make<BoxCollider>("wall", {0, 0, 0}).SetSize({1, 1, 1});  // solid, no body: no report
  RunFrames();
  EXPECT_EQ(trace, "");
  // Both arrive in one frame: reported in the order the colliders came into play.
  b.GetTransform().SetPosition({1, 0, 0});
  // Moved after `b` but expected first in the trace, since `a` was made first. Three frames then
  // show that staying inside adds no further reports.
  a.GetTransform().SetPosition({-1, 0, 0});
  RunFrames(3);
  EXPECT_EQ(trace, "area+a a+area area+b b+area ");
  trace.clear();
  a.GetTransform().SetPosition({10, 0, 0});
  RunFrames(2);
  EXPECT_EQ(trace, "area-a a-area ");
  trace.clear();
  b.GetObject().SetActive(false);
  EXPECT_EQ(trace, "area-b b-area ") << "switching off ends the pair at once";
  trace.clear();
  b.GetObject().SetActive(true);
  RunFrames();
  EXPECT_EQ(trace, "area+b b+area ");
  trace.clear();
  DestroyImmediate(&b.GetObject());
  EXPECT_EQ(trace, "area-b ") << "a destroyed side hears nothing";
}

TEST_F(PhysicsTest, TriggerHooksMayDestroyOrCreateEitherSide) {
  auto& area = Area("area", {});
  auto& a = Mover("a", {10, 0, 0});
  // The area's hook destroys the mover before the mover hears of it: the area is told it left, the mover nothing.
  area.GetObject().GetComponent<TriggerProbe>()->onEnter = [](Collider& other) {
    DestroyImmediate(&other.GetObject());
  };
  a.GetTransform().SetPosition({});
  RunFrames();
  // "a+area" is absent because `a` was gone before its turn.
  EXPECT_EQ(trace, "area+a area-a ");
  trace.clear();

  // Now the mover's hook destroys the area, and makes a new mover inside it, which then meets nothing.
  area.GetObject().GetComponent<TriggerProbe>()->onEnter = nullptr;
  auto& c = Mover("c", {});
  c.GetObject().GetComponent<TriggerProbe>()->onEnter = [](Collider& other) {
    // Made while the area still exists, which is destroyed on the next line; the three frames
    // below would let a stray "area+d" show up.
    Mover("d", {});
    DestroyImmediate(&other.GetObject());
  };
  RunFrames(3);
  EXPECT_EQ(trace, "area+c c+area c-area ");
  trace.clear();

  // An exit hook that destroys its own object while another pair waits for its enter.
  Area("x", {50, 0, 0});
  Area("y", {50, 0, 0});
  auto& e = Mover("e", {50, 0, 0});
  e.GetObject().GetComponent<TriggerProbe>()->onEnter = [](Collider& other) {
    // Destroys just the first area, so the pair with "y" is still waiting when "x" goes. Its enter
    // must come through after "e-x", and "x" itself hears nothing.
    if (other.Name() == "x") DestroyImmediate(&other.GetObject());
  };
  RunFrames(2);
  EXPECT_EQ(trace, "x+e e+x e-x y+e e+y ");
}

TEST_F(PhysicsTest, BodiesFallAndLandOnStaticColliders) {
  Make<BoxCollider>("roof", {0, 4, 0}).SetSize({10, 1, 10});
  auto& ball = Make<SphereCollider>("ball", {0, 20, 0});
  auto& body = *ball.GetObject().AddComponent<Rigidbody>();
  // Keeps the ball from being turned by contact, so the rotation can be compared exactly with
  // identity below.
  body.freezeRotation = true;
  RunFrames(150);
  // The roof's top is at 4 + 0.5 and the ball's radius is 0.5, so its centre rests at 5.
  EXPECT_NEAR(ball.GetTransform().Position().y, 5, 0.05f) << "rests on the roof's top";
  EXPECT_NEAR(body.Velocity().y, 0, 0.05f);
  EXPECT_EQ(ball.GetTransform().Rotation(), Quaternion::Identity());

  // No friction: a push along the roof keeps its speed.
  body.SetVelocity({2, 0, 0});
  RunFrames(10);
  EXPECT_NEAR(body.Velocity().x, 2, 0.05f);

  // Drag and forces, without gravity.
  body.useGravity = false;
  body.SetVelocity({});
  ball.GetTransform().SetPosition({0, 20, 0});
  body.drag = 0.5f;
  body.AddForce({0, 10, 0}, Rigidbody::ForceMode::VelocityChange);
  RunFrames();
  // One step applies the whole 10 regardless of mass, then divides by 1 + drag * step.
  EXPECT_NEAR(body.Velocity().y, 10 / (1 + 0.5f * Time::kFixedDeltaTime), 1e-4f);
  body.drag = 0;
  body.SetVelocity({});
  body.SetMass(2);
  body.AddForce({0, 100, 0});
  RunFrames();
  // A plain force does depend on mass: 100 / 2 = 50 of acceleration, over one fixed step.
  EXPECT_NEAR(body.Velocity().y, 50 * Time::kFixedDeltaTime, 1e-4f);
  EXPECT_GT(ball.GetTransform().Position().y, 20);
}

// Frames half a fixed step long: a stepped body moves in every other one, an interpolated one evenly in each.
TEST_F(PhysicsTest, AnInterpolatedBodyMovesInEveryFrameAndCanStillBePutSomewhere) {
  constexpr float kFrame = Time::kFixedDeltaTime / 2;
  for (const auto mode : {Rigidbody::Interpolation::None, Rigidbody::Interpolation::Interpolate}) {
    const bool smooth = mode == Rigidbody::Interpolation::Interpolate;
    auto& ball = Make<SphereCollider>("ball", {0, 50, 0});
    auto& body = *ball.GetObject().AddComponent<Rigidbody>();
    body.useGravity = false;
    body.interpolation = mode;
    body.SetVelocity({1, 0, 0});
    RunFrames(3, kFrame);
    std::vector<float> moves;
    for (int frame = 0; frame < 6; ++frame) {
      const float before = ball.GetTransform().Position().x;
      RunFrames(1, kFrame);
      moves.push_back(ball.GetTransform().Position().x - before);
    }
    for (size_t i = 0; i < moves.size(); ++i) {
      // Which of two frames holds the step isn't fixed, so the first measured move decides: if it
      // moved, even frames expect 2 * kFrame and odd ones 0, otherwise the reverse. Either way six
      // frames add up to 6 * kFrame.
      const float expected = smooth ? kFrame : (moves[0] > 0) == (i % 2 == 0) ? 2 * kFrame : 0;
      EXPECT_NEAR(moves[i], expected, 1e-4f) << (smooth ? "smooth, frame " : "stepped, frame ") << i;
    }

    ball.GetTransform().SetPosition({-10, 50, 0});
    RunFrames(1, kFrame);
    // One frame may add at most one whole step of motion, 2 * kFrame at speed 1. Blending from the
    // old place, near x = 0, would land well outside that.
    EXPECT_NEAR(ball.GetTransform().Position().x, -10, 2 * kFrame + 1e-4f) << "taken where it was put, with no smear";
    Destroy(&ball.GetObject());
    // Lets the destroyed ball go before the next mode puts its own in the same place.
    RunFrames();
  }
}

TEST(PointInPolygon, EvenOddOverConvexAndConcaveShapes) {
  const std::vector<Vector2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<Vector2> ell{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  // Crosses itself at (2, 2), leaving a wing on the left and one on the right.
  const std::vector<Vector2> bow{{0, 0}, {4, 4}, {4, 0}, {0, 4}};
  struct Case {
    std::string why;
    // A reference, so the shapes must outlive the table; they are locals declared before it.
    const std::vector<Vector2>& polygon;
    Vector2 point;
    bool inside;
  };
  // Following a line to the right from the point: (3.5, 2) crosses just the edge x = 4, odd, so
  // inside; (2, 3.5) crosses the diagonal at x = 3.5 and then x = 4, even, so outside. The point
  // level with a corner guards against miscounting where two edges meet.
  const Case cases[] = {
      {"inside a square", square, {2, 2}, true},
      {"outside a square", square, {5, 2}, false},
      {"level with a corner", square, {-1, 4}, false},
      {"in an L", ell, {0.5f, 3}, true},
      {"in the L's notch", ell, {3, 3}, false},
      {"in a crossed wing", bow, {3.5f, 2}, true},
      {"at a crossing's middle column", bow, {2, 3.5f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInPolygon(c.point, c.polygon), c.inside) << c.why;
  // Fewer than three points enclose nothing, even for a point lying right on the segment.
  const Vector2 two[] = {{0, 0}, {1, 1}};
  EXPECT_FALSE(PointInPolygon({0.5f, 0.5f}, two));
}

}  // namespace
}  // namespace Engine
