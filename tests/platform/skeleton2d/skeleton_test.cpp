/*
 * Tests the 2D skeleton from its text formats to pixels. An atlas and a JSON description are read
 * into shared data, a Skeleton holds the pose, and an animation state writes into that pose as
 * time advances. World transforms are computed after the pose changes and before anything reads
 * world positions; an instruction then lists what to draw, and the generator turns it into mesh
 * data. Expected values are worked out by hand from small numbers, and malformed input must be
 * refused as a whole.
 */
#include <cmath>
#include <numbers>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/skeleton2d/animation_state.h"
#include "platform/skeleton2d/skeleton_mesh.h"
#include "platform/skeleton2d/texture_atlas.h"
#include "tests/support/pixel_test.h"

namespace Engine {
namespace {

// A page of 16 by 16 with two regions, written in the two accepted styles: `bounds` in one line,
// or `xy` and `size` apart. "wide" is 4 by 8 but packed turned, so it takes up 8 by 4 on the page.
constexpr std::string_view kAtlas = R"(page.png
size: 16, 16
filter: Linear, Linear
dot
  bounds: 0, 0, 4, 4
wide
  rotate: true
  xy: 8, 0
  size: 4, 8
)";

/// An arm of length 30 from a root at (10, 10), with a red 4 by 4 dot at its hand. "swing" turns the arm from 0 to
/// 90 degrees in one second, linearly, and moves the root 8 to the right at 0.75 s in one step.
constexpr std::string_view kArm = R"({
  "bones": [
    {"name": "root", "x": 10, "y": 10},
    {"name": "arm", "parent": "root", "length": 30},
    {"name": "hand", "parent": "arm", "x": 30}
  ],
  "slots": [{"name": "dot", "bone": "hand", "attachment": "dot", "color": "FF0000FF"}],
  "skins": [{"name": "default", "attachments": {"dot": {"dot": {"width": 4, "height": 4}}}}],
  "events": {"tick": {"int": 7}},
  "animations": {
    "swing": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
        "root": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 0.75, "x": 8}]}
      },
      "events": [{"time": 0.5, "name": "tick"}]
    },
    "blink": {
      "slots": {"dot": {
        "attachment": [{"time": 0, "name": "dot"}, {"time": 0.5, "name": ""}],
        "color": [{"time": 0, "color": "FF0000FF"}, {"time": 1, "color": "0000FF00"}]
      }}
    }
  }
})";

// Reads a skeleton against kAtlas, so attachments can use the regions "dot" and "wide". A failure
// is reported here with its reason and gives null. The atlas ends with this call, while the data
// is used long after it.
std::shared_ptr<const SkeletonData> Read(std::string_view json) {
  Result<TextureAtlas> atlas = TextureAtlas::Parse(kAtlas);
  EXPECT_TRUE(atlas) << atlas.Error();
  Result<std::shared_ptr<const SkeletonData>> data = SkeletonData::Read(json, *atlas);
  EXPECT_TRUE(data) << data.Error();
  return data ? *data : nullptr;
}

/// Where the hand should be: the arm turned by `degrees` about a root at (rootX, 10).
Vector2 HandAt(float degrees, float rootX) {
  // The standard functions take radians. At 45 degrees and rootX 10 the hand is at about (31.2,
  // 31.2).
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  return {rootX + 30 * std::cos(radians), 10 + 30 * std::sin(radians)};
}

TEST(Skeleton2D, PosesBonesAsTheirParentsCarryThem) {
  auto data = Read(R"({
    "bones": [
      {"name": "root", "x": 5, "y": 7, "rotation": 90, "scaleX": 2},
      {"name": "child", "parent": "root", "x": 3, "y": 1, "rotation": -90, "shearX": 0}
    ]
  })");
  Skeleton skeleton(data);
  // World values are not kept up to date by themselves: they follow from the local pose at the
  // moment of this call.
  skeleton.UpdateWorldTransform();
  const SkeletonBone& child = skeleton.Bones()[1];
  // The root maps (x, y) to (5 - y, 7 + 2x): its x axis turned up and doubled, its y axis pointing left.
  EXPECT_NEAR(child.worldX, 5 - 1, 1e-4);
  // The child's local (3, 1) lands at (5 - 1, 7 + 2 * 3) = (4, 13).
  EXPECT_NEAR(child.worldY, 7 + 2 * 3, 1e-4);
  // The child's x axis is turned back: along the root's -y, which points right, unscaled.
  EXPECT_NEAR(child.a, 1, 1e-4);
  EXPECT_NEAR(child.c, 0, 1e-4);
  // b and d hold the child's y axis. Turned back by 90 degrees it lies along the root's x axis,
  // which points up and is doubled, hence (0, 2).
  EXPECT_NEAR(child.b, 0, 1e-4);
  EXPECT_NEAR(child.d, 2, 1e-4);

  // Mirrors about the skeleton's origin, so world x goes from 4 to -4. The transforms must be
  // computed again for the flag to take effect.
  skeleton.flipX = true;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.Bones()[1].worldX, -4, 1e-4);
}

TEST(Skeleton2D, CurvesMoveFromKeyToKey) {
  // The control points (0.5, 0) and (0.5, 1) make the curve symmetric, so half the time is half
  // the way; it lags behind the straight line before that and leads after it.
  const SkeletonCurve easeInOut = SkeletonCurve::Bezier(0.5f, 0, 0.5f, 1);
  EXPECT_NEAR(easeInOut.Percent(0.5f), 0.5f, 1e-3);
  EXPECT_LT(easeInOut.Percent(0.2f), 0.2f);
  EXPECT_GT(easeInOut.Percent(0.8f), 0.8f);
  EXPECT_FLOAT_EQ(easeInOut.Percent(1), 1);
  // Holds the old key's value right up to the next key: even at 0.99 there is no progress.
  const SkeletonCurve stepped{SkeletonCurve::Kind::Stepped};
  EXPECT_FLOAT_EQ(stepped.Percent(0.99f), 0);
  EXPECT_FLOAT_EQ(SkeletonCurve{}.Percent(0.25f), 0.25f);

  // Curves whose samples lie far from where a straight curve has them: each sample is met exactly, and the curve
  // never turns back between them.
  for (const SkeletonCurve& bent :
       {SkeletonCurve::Bezier(1, 0, 1, 0), SkeletonCurve::Bezier(0, 1, 0, 1), SkeletonCurve::Bezier(1, 0, 0, 1)}) {
    // `samples` holds pairs, time at i * 2 and progress at i * 2 + 1.
    for (int i = 0; i < SkeletonCurve::kSamples; ++i)
      EXPECT_FLOAT_EQ(bent.Percent(bent.samples[i * 2]), bent.samples[i * 2 + 1]) << "sample " << i;
    float last = 0;
    // Both ends are included. Equal neighbours are allowed, because a steep curve can be nearly
    // flat for a long stretch.
    for (int step = 0; step <= 1000; ++step) {
      const float percent = bent.Percent(static_cast<float>(step) / 1000);
      EXPECT_GE(percent, last) << "at " << step;
      last = percent;
    }
  }
}

// Each vertex here is a bone count followed by bone index, x, y and weight for each of those
// bones, with x and y local to that bone. The `path` names the region "dot", as the atlas has none
// called "skin".
TEST(Skeleton2D, WeighsMeshVerticesAmongBones) {
  auto data = Read(R"({
    "bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 10}],
    "slots": [{"name": "skin", "bone": "root", "attachment": "skin"}],
    "skins": [{"name": "default", "attachments": {"skin": {"skin": {"type": "mesh", "path": "dot",
      "uvs": [0, 0, 1, 0, 0.5, 1], "triangles": [0, 1, 2],
      "vertices": [1, 0, 0, 0, 1,  1, 0, 4, 0, 1,  2, 0, 2, 0, 0.5, 1, 2, 0, 0.5]}}}}]
  })");
  Skeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  // Room for x and y of three vertices.
  float world[6];
  skeleton.Slots()[0].attachment->ComputeWorldVertices(skeleton, 0, world);
  EXPECT_FLOAT_EQ(world[0], 0);
  EXPECT_FLOAT_EQ(world[1], 0);
  EXPECT_FLOAT_EQ(world[2], 4);
  EXPECT_FLOAT_EQ(world[3], 0);
  // Half on the root, half on the bone 10 above it.
  EXPECT_FLOAT_EQ(world[4], 2);
  // The third vertex is (2, 0) on both bones: 0.5 * 0 + 0.5 * 10 = 5.
  EXPECT_FLOAT_EQ(world[5], 5);
}

TEST(Skeleton2D, MapsRotatedRegionsAndRefusesThoseOffTheirPage) {
  Result<TextureAtlas> atlas = TextureAtlas::Parse(kAtlas);
  ASSERT_TRUE(atlas) << atlas.Error();
  const TextureAtlas::Region* wide = atlas->FindRegion("wide");
  ASSERT_TRUE(wide);
  EXPECT_TRUE(wide->rotate);
  // Packed turned, the box is 8 wide and 4 high from (8, 0), counted from the top.
  EXPECT_FLOAT_EQ(wide->u, 0.5f);
  EXPECT_FLOAT_EQ(wide->u2, 1);
  // v counts from the bottom: the box covers the top 4 of 16 rows, so it runs from 1 - 4 / 16 =
  // 0.75 to 1.
  EXPECT_FLOAT_EQ(wide->v, 0.75f);
  EXPECT_FLOAT_EQ(wide->v2, 1);

  // In turn: a region that reaches to 6 on a page of 4, a page with no size, a property with no
  // page before it, and a coordinate that is not a number.
  for (const std::string_view broken :
       {"p.png\nsize: 4, 4\nr\n  bounds: 2, 2, 4, 4\n", "p.png\nr\n  bounds: 0, 0, 1, 1\n", "  size: 4, 4\n",
        "p.png\nsize: 4, 4\nr\n  bounds: 0, x, 1, 1\n"})
    EXPECT_FALSE(TextureAtlas::Parse(broken)) << broken;
}

// Each case is meant to break one rule while the rest holds. The mesh cases therefore name their
// attachment "dot", which the atlas has, so that the region is found and the bad index or weight
// is what gets refused. Limits are tested on both sides of float: 1e39 does not fit at all, while
// -2e7 fits and is still too large for a coordinate.
TEST(Skeleton2D, RefusesBrokenData) {
  Result<TextureAtlas> atlas = TextureAtlas::Parse(kAtlas);
  ASSERT_TRUE(atlas);
  const struct {
    const char* why;
    const char* json;
  } cases[] = {
      {"not JSON", R"({"bones": [)"},
      {"no bones", R"({"slots": []})"},
      {"a parent after its child",
       R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}, {"name": "c", "parent": "a"}]})"},
      {"two roots", R"({"bones": [{"name": "a"}, {"name": "b"}]})"},
      {"a slot on no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
      {"a bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})"},
      {"a region the atlas lacks",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"name": "default", "attachments": {"s": {"x": {}}}}]})"},
      {"a triangle beyond the vertices",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"name": "default", "attachments": {"s": {"dot": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
             "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1]}}}}]})"},
      {"a weight on an unknown bone",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"name": "default", "attachments": {"s": {"dot": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
             "triangles": [0, 1, 2], "vertices": [1, 0, 0, 0, 1, 1, 9, 1, 0, 1, 1, 0, 1, 1, 1]}}}}]})"},
      {"a weighted vertex that claims more bones than follow",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"name": "default", "attachments": {"s": {"dot": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
             "triangles": [0, 1, 2], "vertices": [1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 5000, 0]}}}}]})"},
      {"keys out of time order",
       R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})"},
      {"a curve that runs back in time",
       R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 0, "curve": [2, 0, 0, 1]}]}}}}})"},
      {"an unknown event",
       R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0, "name": "boom"}]}}})"},
      {"a draw order off the end",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "animations": {"x": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 3}]}]}}})"},
      {"a coordinate beyond float range", R"({"bones": [{"name": "a", "x": 1e39}]})"},
      {"an absurd coordinate", R"({"bones": [{"name": "a", "y": -2e7}]})"},
      {"an infinite scale", R"({"bones": [{"name": "a", "scaleX": inf}]})"},
      {"an event value far beyond an int", R"({"bones": [{"name": "a"}], "events": {"e": {"int": 1e30}}})"},
      {"a clipping end that is no slot",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"name": "default", "attachments": {"s": {"c": {"type": "clipping", "end": "t", "vertexCount": 3,
             "vertices": [0, 0, 1, 0, 1, 1]}}}}]})"},
  };
  // `why` is printed with a failure, since the JSON alone does not say which rule was let through.
  for (const auto& [why, json] : cases) EXPECT_FALSE(SkeletonData::Read(json, *atlas)) << why;
}

TEST(Skeleton2D, PlaysMixesAndFiresEventsOnTrackZero) {
  auto data = Read(kArm);
  Skeleton skeleton(data);
  auto stateData = std::make_shared<AnimationStateData>(data);
  SkeletonAnimationState state(stateData);
  // An unknown name is reported by the return value, and the track stays usable for the next call.
  EXPECT_FALSE(state.SetAnimation(0, "missing", true));
  ASSERT_TRUE(state.SetAnimation(0, "swing", true));
  // A reference into the skeleton's bones, so it shows the new angle after each Apply without
  // being fetched again.
  const float& armRotation = skeleton.Bones()[1].rotation;

  int ticks = 0;
  // Advances time, writes the pose, then counts the events of this step. Events from an earlier
  // step must not be listed again, or `ticks` would grow on a step that passes no key.
  const auto step = [&](float seconds) {
    state.Update(seconds);
    state.Apply(skeleton);
    for (const SkeletonEvent& event : state.Events()) {
      EXPECT_EQ(event.data->name, "tick");
      EXPECT_EQ(event.intValue, 7);
      ++ticks;
    }
  };
  // 0.6 of the way to 90 degrees is 54, and the event at 0.5 s has been passed.
  step(0.6f);
  EXPECT_NEAR(armRotation, 54, 1e-3);
  EXPECT_EQ(ticks, 1);
  // Now at 0.9 s, with no event between 0.6 and 0.9.
  step(0.3f);
  EXPECT_EQ(ticks, 1);
  step(0.7f);  // 1.6 s: looped round past the tick once more
  EXPECT_EQ(ticks, 2);
  // 1.6 s is 0.6 s into the second round, the same angle as at the first step.
  EXPECT_NEAR(armRotation, 54, 1e-3);

  // Half way out of the swing, the arm stands half way between its pose and its setup.
  state.SetEmptyAnimation(0, 0.4f);
  step(0.2f);  // the swing is at 1.8 s, 72 degrees
  EXPECT_NEAR(armRotation, 36, 1e-3);
  // That makes 0.5 s of a mix of 0.4 s: the swing has no share left, the arm is back at its setup
  // angle, and the track is empty.
  step(0.3f);
  EXPECT_FLOAT_EQ(armRotation, 0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(Skeleton2D, SlotTimelinesSwapAttachmentsAndFadeColour) {
  auto data = Read(kArm);
  Skeleton skeleton(data);
  SkeletonAnimationState state(std::make_shared<AnimationStateData>(data));
  state.SetAnimation(0, "blink", false);
  // A quarter of the way from FF0000FF to 0000FF00: red falls to 0.75 and blue rises to 0.25. The
  // attachment is still the one from the key at 0.
  state.Update(0.25f);
  state.Apply(skeleton);
  const SkeletonSlot& slot = skeleton.Slots()[0];
  ASSERT_TRUE(slot.attachment);
  EXPECT_NEAR(slot.color.r, 0.75f, 1e-4);
  EXPECT_NEAR(slot.color.b, 0.25f, 1e-4);
  // At 0.75 s the key at 0.5 s has been passed; its empty name takes the attachment away.
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_EQ(slot.attachment, nullptr);
}

// The dot is 20 by 20 and centred on (10, 10), so it covers 0 to 20 both ways. The clip polygon
// keeps the square from 0 to 10, an area of 100 out of 400.
TEST(Skeleton2D, ClipsAttachmentsToAConvexPolygon) {
  auto data = Read(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "clip", "bone": "root", "attachment": "clip"}, {"name": "s", "bone": "root", "attachment": "dot"}],
    "skins": [{"name": "default", "attachments": {
      "clip": {"clip": {"type": "clipping", "end": "s", "vertexCount": 4, "vertices": [0, 0, 0, 10, 10, 10, 10, 0]}},
      "s": {"dot": {"x": 10, "y": 10, "width": 20, "height": 20}}
    }}]
  })");
  Skeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  SkeletonRenderInstruction instruction;
  SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(instruction, skeleton, nullptr);
  // Without this the generator would have no reason to clip, and the checks below would fail less
  // clearly.
  ASSERT_TRUE(instruction.hasActiveClipping);
  SkeletonMeshGenerator generator;
  generator.Begin();
  generator.AddSubmesh(instruction, skeleton, true);
  // Positions inside the square would also fit a mesh cut too small; the summed area catches that.
  float area = 0;
  const auto& p = generator.Positions();
  const auto& t = generator.Triangles();
  for (const Vector3& position : p) {
    EXPECT_TRUE(position.x >= -1e-4 && position.x <= 10 + 1e-4 && position.y >= -1e-4 && position.y <= 10 + 1e-4);
  }
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vector3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
    // Half the cross product of two edges is the triangle's area; the absolute value makes its
    // winding irrelevant.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  EXPECT_NEAR(area, 100, 1e-3);
}

TEST(Skeleton2D, FillsAMeshAndKeepsItsTrianglesWhileTheAttachmentsStay) {
  auto data = Read(R"({
    "bones": [{"name": "root", "x": 10, "y": 10}],
    "slots": [{"name": "a", "bone": "root", "attachment": "dot"}, {"name": "b", "bone": "root", "attachment": "dot"}],
    "skins": [{"name": "default", "attachments": {
      "a": {"dot": {"width": 4, "height": 4}},
      "b": {"dot": {"x": 10, "width": 4, "height": 4}, "wide": {"x": -10, "width": 4, "height": 4}}
    }}]
  })");
  Skeleton skeleton(data);
  SkeletonMeshGenerator generator;
  // `instruction` describes the current frame and `built` the last one whose triangles were
  // written. `built` starts empty, so the first build writes triangles.
  SkeletonRenderInstruction instruction;
  SkeletonRenderInstruction built;
  Mesh& mesh = *New<Mesh>();
  // As a skeleton graphic builds each frame; answers whether the triangles were written.
  const auto build = [&](float scale) {
    skeleton.UpdateWorldTransform();
    SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(instruction, skeleton, nullptr);
    // Compared before anything is generated, because the answer decides whether the generator
    // makes triangles at all.
    const bool updateTriangles = SkeletonRenderInstruction::GeometryNotEqual(instruction, built);
    generator.Begin();
    generator.BuildMeshWithArrays(instruction, skeleton, updateTriangles);
    // Scales the generator's own vertices, so it has to come after they are built and before they
    // are copied to the mesh.
    generator.ScaleVertexData(scale);
    generator.FillVertexData(mesh);
    if (updateTriangles) {
      generator.FillTriangles(mesh);
      // Remembered together with the written triangles, so `built` keeps describing what the mesh
      // holds.
      built.Set(instruction);
    }
    return updateTriangles;
  };
  const auto box = [&] { return std::pair(mesh.GetBounds().Min(), mesh.GetBounds().Max()); };

  EXPECT_TRUE(build(2));
  // Two slots with one quad each: 8 vertices, two uv numbers per vertex, and 12 indices for four
  // triangles.
  ASSERT_EQ(mesh.VertexCount(), 8);
  EXPECT_EQ(mesh.Colors().size(), 8u);
  EXPECT_EQ(mesh.UvValues(0).size(), 16u);
  EXPECT_EQ(mesh.IndexCount(), 12);
  // Each corner in its place, bottom left first and clockwise: the bounds alone would not show a swapped corner.
  const std::vector<Vector3> corners = {{16, 16, 0}, {16, 24, 0}, {24, 24, 0}, {24, 16, 0}};
  EXPECT_EQ(std::vector<Vector3>(mesh.Positions().begin(), mesh.Positions().begin() + 4), corners);
  // The dots reach from 8 to 12 and from 18 to 22 across, and from 8 to 12 in height, before
  // doubling.
  EXPECT_EQ(box(), std::pair(Vector3(16, 16, 0), Vector3(44, 24, 0))) << "the dots at 10 and 20, doubled";

  skeleton.Bones()[0].x = 20;
  EXPECT_FALSE(build(1)) << "a new pose keeps the triangles";
  // With the root at 20 and no scaling, the dots are centred on 20 and 30, each reaching 2 to
  // either side.
  EXPECT_EQ(box(), std::pair(Vector3(18, 8, 0), Vector3(32, 12, 0)));

  // The vertex count does not change, so the comparison must notice the attachment itself: a new
  // region may need other triangles. "wide" is centred 10 to the left of the root, at x 10.
  skeleton.Slots()[1].attachment = skeleton.FindAttachment(1, "wide");
  EXPECT_TRUE(build(1)) << "another attachment of the same size";
  EXPECT_EQ(box(), std::pair(Vector3(8, 8, 0), Vector3(22, 12, 0)));

  // Fewer vertices, then as many again: the storage the mesh gave back is shorter or longer each time.
  skeleton.Slots()[0].color.a = 0;
  // A slot with zero alpha is left out entirely, which leaves the four vertices around (10, 10).
  EXPECT_TRUE(build(1));
  EXPECT_EQ(mesh.VertexCount(), 4);
  EXPECT_EQ(mesh.Colors().size(), 4u);
  EXPECT_EQ(mesh.IndexCount(), 6);
  EXPECT_EQ(box(), std::pair(Vector3(8, 8, 0), Vector3(12, 12, 0)));
  skeleton.Slots()[0].color.a = 1;
  EXPECT_TRUE(build(1));
  EXPECT_EQ(mesh.VertexCount(), 8);
  EXPECT_EQ(mesh.UvValues(0).size(), 16u);
  // Nothing changed since the last build, so the triangles are kept.
  EXPECT_FALSE(build(1));
}

// The slot has no attachment, so there is nothing to draw. Every step still runs, to show that
// building, scaling and filling cope with no vertices.
TEST(Skeleton2D, ASkeletonThatShowsNothingBuildsAnEmptyMesh) {
  Skeleton skeleton(Read(R"({"bones": [{"name": "root", "x": 10}], "slots": [{"name": "a", "bone": "root"}]})"));
  skeleton.UpdateWorldTransform();
  SkeletonRenderInstruction instruction;
  SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(instruction, skeleton, nullptr);
  SkeletonMeshGenerator generator;
  generator.Begin();
  generator.BuildMeshWithArrays(instruction, skeleton, true);
  generator.ScaleVertexData(100);
  Mesh& mesh = *New<Mesh>();
  generator.FillVertexData(mesh);
  generator.FillTriangles(mesh);
  EXPECT_EQ(mesh.VertexCount(), 0);
  EXPECT_EQ(mesh.IndexCount(), 0);
}

/// A 64 by 64 overlay canvas that draws what the generator builds for the arm.
class SkeletonPixelTest : public PixelTest {
 protected:
  // The canvas, a member with an initialiser, exists before this body runs, so it can serve as the
  // parent here.
  SkeletonPixelTest() {
    Canvases::Install();
    SceneObject& object = *New<SceneObject>("Skeleton", RectTransform::kType);
    object.GetTransform().SetParent(&canvas.GetTransform(), false);
    // The size matches the canvas and the other values are zero, so that one skeleton unit is one
    // pixel and (0, 0) is the corner the tests count from.
    object.GetRectTransform()->SetLayout({{0, 0}, {0, 0}, {0, 0}, {64, 64}, {0, 0}});
    renderer = object.AddComponent<CanvasRenderer>();
    renderer->SetMaterial(&Canvas::DefaultMaterial());
  }

  // Draws the pose as it stands; the caller must have updated the world transforms. Triangles are
  // rebuilt on each call, so no earlier instruction needs to be kept, and the mesh is filled
  // before the renderer is given it.
  void Show(const Skeleton& skeleton) {
    SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(instruction, skeleton, nullptr);
    generator.Begin();
    generator.BuildMeshWithArrays(instruction, skeleton, true);
    generator.FillVertexData(mesh);
    generator.FillTriangles(mesh);
    renderer->SetMesh(&mesh);
    DrawFrame();
  }

  Canvas& canvas = *New<SceneObject>("Canvas", RectTransform::kType)->AddComponent<Canvas>();
  CanvasRenderer* renderer = nullptr;
  Mesh& mesh = *New<Mesh>();
  SkeletonRenderInstruction instruction;
  SkeletonMeshGenerator generator;
};

TEST_F(SkeletonPixelTest, DrawsThePoseAtEachTime) {
  auto data = Read(kArm);
  Skeleton skeleton(data);
  SkeletonAnimationState state(std::make_shared<AnimationStateData>(data));
  // Not looped, so at exactly 1 s the arm stays at 90 degrees and does not start again from 0.
  state.SetAnimation(0, "swing", false);

  // At 0.5 s the root is still at 10, because its move is stepped and waits for 0.75 s. At 1 s it
  // is at 18 with the arm straight up, so the hand is at (18, 40).
  const struct {
    float time;
    Vector2 hand;
  } poses[] = {{0, HandAt(0, 10)}, {0.5f, HandAt(45, 10)}, {1, HandAt(90, 18)}};
  float last = 0;
  // Off the canvas, which marks that no pose has been drawn yet and skips the first check for
  // black.
  Vector2 previous{-100, -100};
  for (const auto& [time, hand] : poses) {
    // Update takes the time elapsed, not the time of the pose: 0, then 0.5, then 0.5 again.
    state.Update(time - last);
    last = time;
    state.Apply(skeleton);
    // Apply sets local values only; the hand's world position and the mesh both depend on this
    // step.
    skeleton.UpdateWorldTransform();
    const SkeletonBone& bone = skeleton.Bones()[2];
    EXPECT_NEAR(bone.worldX, hand.x, 1e-3) << time;
    EXPECT_NEAR(bone.worldY, hand.y, 1e-3) << time;
    Show(skeleton);
    // Dropping the fraction moves the point by less than one pixel, well inside a dot that reaches
    // 2 to each side.
    EXPECT_TRUE(PixelIs(static_cast<int>(hand.x), static_cast<int>(hand.y), Color::Red())) << time;
    if (previous.x >= 0) {
      // The dot has moved by more than its own size, so its old place must be background again;
      // red there would mean the last frame's mesh was still drawn.
      EXPECT_TRUE(PixelIs(static_cast<int>(previous.x), static_cast<int>(previous.y), Color::Black())) << time;
    }
    previous = hand;
  }
}

}  // namespace
}  // namespace Engine
