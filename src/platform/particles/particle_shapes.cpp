/*
 * Picks where a particle is born on the emitter's shape and which way it first heads. SampleShape
 * hands the shape to Sample, which chooses a sampler by type, then reads the texture for shapes
 * that are not meshes and bends the heading in a fixed order. SweepPick turns a sweep's phase into
 * a share from 0 to 1, or -1 to leave the place to chance, and Pick settles that -1 with a draw.
 * Nothing is kept here between calls but the caller's random source, so adding, dropping or
 * reordering a draw changes every later particle of the same seed.
 */
#include "platform/particles/particle_shapes.h"

#include <cmath>

#include "platform/canvas/sprite.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/math/scalar.h"

namespace Engine {
namespace {

constexpr Vector3 kForward{0, 0, 1};

/// The pick, or a random one where the sweep leaves it to chance.
float Pick(float chosen, ParticleRandom& random) { return chosen >= 0 ? chosen : random.Value(); }

// A vector too short to have a heading, or one whose length is NaN, fails the comparison and
// yields the fallback. That fallback comes back as it is, so pass one of unit length.
Vector3 Direction(Vector3 v, Vector3 fallback = kForward) {
  const float length = Length(v);
  return length > 1e-6f ? v / length : fallback;
}

Vector3 OnSphere(ParticleRandom& random) {
  // Height is drawn evenly because bands of equal height on a sphere have equal area; drawing two
  // angles instead would crowd the poles. A height of 0.6 leaves a ring of radius 0.8.
  const float z = random.Range(-1, 1);
  const float turn = random.Value() * 2 * Math::kPi;
  const float ring = std::sqrt(std::max(0.f, 1 - z * z));
  return {ring * std::cos(turn), ring * std::sin(turn), z};
}

/// A distance from the centre, spread evenly over the shell that `thickness` leaves, in `dimensions` dimensions.
float Radius(const ParticleShapeModule& shape, ParticleRandom& random, float dimensions, const ShapePicks& picks) {
  // The pick is spread over the radius raised to `dimensions`, then the root is taken, or births
  // would crowd the centre. With radius 2, thickness 0.5 and two dimensions, inner is 0.25; a pick
  // of 0.5 gives 0.625, whose root 0.79 puts the birth at 1.58. Thickness 0 makes inner 1, so all
  // land on the rim.
  const float inner = std::pow(Math::Clamp01(1 - shape.radiusThickness), dimensions);
  return shape.radius * std::pow(Math::LerpUnclamped(inner, 1, Pick(picks.radius, random)), 1 / dimensions);
}

// A share of the arc in radians: a pick of 0.25 on an arc of 180 degrees lies at 45 degrees.
float ArcAngle(const ParticleShapeModule& shape, ParticleRandom& random, const ShapePicks& picks) {
  return Pick(picks.arc, random) * Math::Clamp(shape.arc, 0.f, 360.f) * Math::kDegToRad;
}

ShapePoint Cone(const ParticleShapeModule& shape, ParticleRandom& random, const ShapePicks& picks, bool edge,
                bool volume) {
  const float turn = ArcAngle(shape, random, picks);
  const float reach = edge ? shape.radius : Radius(shape, random, 2, picks);
  const Vector3 ring{std::cos(turn), std::sin(turn), 0};
  // The sine is the sideways part of a unit heading at the rim, and it shrinks in proportion
  // towards the axis. At 30 degrees a rim birth has 0.5 sideways and 0.87 forward; one halfway in
  // has 0.25 and 0.97.
  const float spread = std::sin(Math::Clamp(shape.angle, 0.f, 90.f) * Math::kDegToRad);
  // A cone without a radius has no rim to measure against, so its births all go straight forward,
  // whatever the angle.
  const float share = shape.radius > 0 ? reach / shape.radius : 0;
  const Vector3 direction =
      Direction(ring * (spread * share) + kForward * std::sqrt(1 - spread * spread * share * share));
  Vector3 position = ring * reach;
  // Length runs along the birth's own slanted line, not the axis: at 60 degrees and length 4, a
  // rim birth gets at most 2 forward.
  if (volume) position += direction * (shape.length * random.Value());
  return {position, direction};
}

/// Where an axis that lies in a wall of the box sits: on one of its faces, or up to `thickness` (a share of the half
/// size) in from it.
float InWall(float thickness, ParticleRandom& random) {
  const float side = random.Value() < 0.5f ? -0.5f : 0.5f;
  // A thickness of 0.4 puts the place between 0.5 and 0.3 from the centre, on the side drawn
  // above. Zero thickness skips the second draw.
  return thickness > 0 ? side * (1 - thickness * random.Value()) : side;
}

/// The unit box. A shell has one axis in a wall, an edge two. The volume is solid unless a thickness is given; then
/// only its walls emit, each that share of the half size deep.
ShapePoint Box(const ParticleShapeModule& shape, ParticleRandom& random, int wallAxes) {
  // All three axes are drawn first, and a wall then overwrites its own. The braces fix the order
  // of the draws as x, y, z.
  Vector3 position{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)};
  const Vector3 thickness{Math::Clamp01(shape.boxThickness.x), Math::Clamp01(shape.boxThickness.y),
                          Math::Clamp01(shape.boxThickness.z)};
  if (wallAxes == 0) {
    // One wall, picked by how deep it is, so that the walls fill evenly.
    const float total = thickness.x + thickness.y + thickness.z;
    if (total <= 0) return {position, kForward};
    // Walks the depths until the share falls inside one. With depths 0.2, 0.6 and 0.2, a share of
    // 0.5 passes x, leaves 0.3 and stops at y. The bound on the axis keeps rounding from stepping
    // past z.
    float share = random.Value() * total;
    int axis = 0;
    while (axis < 2 && share >= thickness[axis]) share -= thickness[axis++];
    position[axis] = InWall(thickness[axis], random);
    return {position, kForward};
  }
  const int first = static_cast<int>(random.Value() * 3) % 3;
  for (int wall = 0; wall < wallAxes; ++wall) {
    // Wrapping round gives an edge two different axes: starting from z, the walls are z and x, and
    // only y stays free.
    const int axis = (first + wall) % 3;
    position[axis] = InWall(thickness[axis], random);
  }
  return {position, kForward};
}

/// A texel of the shape's texture, or none where it cannot be read.
bool ReadTexture(const ParticleShapeModule& shape, Vector2 uv, Color& texel) {
  const Texture2D* texture = shape.texture.Get();
  if (!texture || !texture->IsReadable() || texture->Width() <= 0 || texture->Height() <= 0) return false;
  if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // Measured from texel centres, so whole numbers fall on them: at width 4, u = 0.5 gives x = 1.5,
  // midway between texels 1 and 2. The nearest lookup below adds the half back.
  const float x = Math::Clamp01(uv.x) * w - 0.5f, y = Math::Clamp01(uv.y) * h - 0.5f;
  const auto at = [&](float px, float py) {
    return ToColor(texture->GetPixel(std::clamp(Math::FloorToInt(px), 0, texture->Width() - 1),
                                     std::clamp(Math::FloorToInt(py), 0, texture->Height() - 1)));
  };
  if (!shape.textureBilinearFiltering) {
    texel = at(x + 0.5f, y + 0.5f);
    return true;
  }
  // The fractions weigh the four neighbours. At u = 0, x is -0.5, and texels -1 and 0 both clamp
  // to 0, so the border blends with itself and does not wrap.
  const float fx = x - std::floor(x), fy = y - std::floor(y);
  const Color low = at(x, y) * (1 - fx) + at(x + 1, y) * fx;
  const Color high = at(x, y + 1) * (1 - fx) + at(x + 1, y + 1) * fx;
  texel = low * (1 - fy) + high * fy;
  return true;
}

/// Clips and tints a birth by the shape's texture at `uv`.
void ApplyTexture(const ParticleShapeModule& shape, Vector2 uv, ShapePoint& point) {
  Color texel;
  // Without a readable texel the point keeps its tint and is not clipped.
  if (!ReadTexture(shape, uv, texel)) return;
  const float channels[] = {texel.r, texel.g, texel.b, texel.a};
  // The mask keeps the index inside the four channels whatever the enum holds. A texel exactly at
  // the threshold survives, and a clipped point is only marked, so the caller has to act on it.
  if (channels[static_cast<int>(shape.textureClipChannel) & 3] < shape.textureClipThreshold) point.isClipped = true;
  if (shape.textureColorAffectsParticles) point.tint.r *= texel.r, point.tint.g *= texel.g, point.tint.b *= texel.b;
  if (shape.textureAlphaAffectsParticles) point.tint.a *= texel.a;
}

/// Colour and texture coordinates of a place on a mesh, from its corners' weights.
void TintFromMesh(const ParticleShapeModule& shape, const Mesh& mesh, std::span<const uint32_t> corners,
                  std::span<const float> weights, ShapePoint& point) {
  const auto colors = mesh.Colors();
  if (shape.useMeshColors && !colors.empty()) {
    // Starts from nothing, alpha included, because the callers' weights add up to 1. A corner
    // without a colour adds nothing to the sum.
    Color color{0, 0, 0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
      if (corners[i] < colors.size()) color = color + ToColor(colors[corners[i]]) * weights[i];
    }
    point.tint = point.tint * color;
  }
  if (!shape.texture) return;
  const int channel = std::clamp(shape.textureUVChannel, 0, Mesh::kUvChannels - 1);
  Vector2 uv{};
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector4 at = mesh.Uv(channel, static_cast<int>(corners[i]));
    uv += Vector2{at.x, at.y} * weights[i];
  }
  ApplyTexture(shape, uv, point);
}

ShapePoint FromMesh(const ParticleShapeModule& shape, const Mesh* mesh, ParticleRandom& random,
                    const ShapePicks& picks) {
  // With no mesh to read, the birth sits at the shape's origin heading forward, and no random
  // number is drawn.
  if (!mesh || !mesh->IsReadable() || mesh->VertexCount() == 0) return {{}, kForward};
  const auto positions = mesh->Positions();
  const auto normals = mesh->Normals();
  auto indices = mesh->Indices();
  // One sub-mesh only, where asked and there is such a one.
  if (shape.useMeshMaterialIndex) {
    const IndexRange part = mesh->SubMesh(shape.meshMaterialIndex);
    // A range that is empty or runs past the indices is ignored, and the whole mesh emits.
    if (part.count > 0 && mesh->Holds(part) && static_cast<size_t>(part.first + part.count) <= indices.size())
      indices = indices.subspan(static_cast<size_t>(part.first), static_cast<size_t>(part.count));
  }
  const auto pick = [&](size_t count) {
    // A swept pick can be exactly 1, which would land one past the end: 10 of 10 becomes 9. The
    // count must not be zero, since count - 1 would wrap round.
    return std::min(count - 1, static_cast<size_t>(Pick(picks.mesh, random) * static_cast<float>(count)));
  };
  const auto normalOf = [&](uint32_t vertex, Vector3 fallback) {
    return vertex < normals.size() ? Direction(normals[vertex], fallback) : fallback;
  };
  const auto finish = [&](ShapePoint point, std::span<const uint32_t> corners, std::span<const float> weights) {
    // Done before SampleShape bends the heading, so the offset follows the surface's normal.
    point.position += point.direction * shape.normalOffset;
    TintFromMesh(shape, *mesh, corners, weights, point);
    return point;
  };
  const bool hasTriangles = indices.size() >= 3;
  if (shape.meshShapeType == ParticleMeshShapeType::Vertex || !hasTriangles) {
    // A sub-mesh names its vertices through its indices.
    auto vertex = static_cast<uint32_t>(pick(positions.size()));
    // Fewer indices than the mesh has means a sub-mesh was cut out above, so the vertex is picked
    // again from its indices. A vertex that several triangles share is listed, and so chosen, more
    // often.
    if (indices.size() < mesh->Indices().size() && !indices.empty()) vertex = indices[pick(indices.size())];
    if (vertex >= positions.size()) return {{}, kForward};
    const float one = 1;
    // A vertex without a normal heads away from the mesh's origin.
    return finish({positions[vertex], normalOf(vertex, Direction(positions[vertex]))}, {&vertex, 1}, {&one, 1});
  }
  // Rounded down to whole triangles: 14 indices make 4, starting at 0, 3, 6 and 9. Size plays no
  // part in the choice, so finely divided areas emit more densely.
  const size_t triangle = pick(indices.size() / 3) * 3;
  uint32_t corner[3];
  for (int i = 0; i < 3; ++i) {
    corner[i] = indices[triangle + i];
    if (corner[i] >= positions.size()) return {{}, kForward};
  }
  const Vector3 a = positions[corner[0]], b = positions[corner[1]], c = positions[corner[2]];
  const Vector3 face = Direction(Cross(b - a, c - a));
  if (shape.meshShapeType == ParticleMeshShapeType::Edge) {
    const float along = random.Value();
    const float weights[] = {1 - along, along};
    // The place lies between the first two corners, so the third gets no weight, and the first
    // corner's normal serves the whole side.
    return finish({LerpUnclamped(a, b, along), normalOf(corner[0], face)}, {corner, 2}, weights);
  }
  float u = random.Value(), v = random.Value();
  // Two free shares fill a parallelogram; folding the far half back keeps the triangle evenly
  // filled. Shares 0.8 and 0.6 become 0.2 and 0.4, leaving 0.4 for the first corner.
  if (u + v > 1) u = 1 - u, v = 1 - v;
  const float weights[] = {1 - u - v, u, v};
  return finish({a + (b - a) * u + (c - a) * v, face}, corner, weights);
}

ShapePoint FromSprite(const Sprite* sprite, ParticleRandom& random) {
  Vector2 size{1, 1};
  // Pixels to units: 200 pixels at 100 per unit span 2. Without a usable sprite the area is one
  // unit square.
  if (sprite && sprite->PixelsPerUnit() > 0) size = sprite->Size() / sprite->PixelsPerUnit();
  return {{random.Range(-0.5f, 0.5f) * size.x, random.Range(-0.5f, 0.5f) * size.y, 0}, -kForward};
}

// These shapes read the texture through their own coordinates in FromMesh, so SampleShape must not
// apply it a second time. A new mesh type belongs in this list too.
bool IsMeshShape(ParticleShapeType type) {
  return type == ParticleShapeType::Mesh || type == ParticleShapeType::MeshRenderer ||
         type == ParticleShapeType::SkinnedMeshRenderer;
}

ShapePoint Sample(const ParticleShapeModule& shape, ParticleRandom& random, const ShapePicks& picks) {
  switch (shape.shapeType) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::SphereShell:
    case ParticleShapeType::Hemisphere:
    case ParticleShapeType::HemisphereShell: {
      Vector3 direction = OnSphere(random);
      const bool half =
          shape.shapeType == ParticleShapeType::Hemisphere || shape.shapeType == ParticleShapeType::HemisphereShell;
      // Mirroring the lower half upwards keeps the spread even and costs no extra draw.
      if (half) direction.z = std::abs(direction.z);
      const bool shell =
          shape.shapeType == ParticleShapeType::SphereShell || shape.shapeType == ParticleShapeType::HemisphereShell;
      return {direction * (shell ? shape.radius : Radius(shape, random, 3, picks)), direction};
    }
    case ParticleShapeType::Cone: return Cone(shape, random, picks, false, false);
    case ParticleShapeType::ConeShell: return Cone(shape, random, picks, true, false);
    case ParticleShapeType::ConeVolume: return Cone(shape, random, picks, false, true);
    case ParticleShapeType::ConeVolumeShell: return Cone(shape, random, picks, true, true);
    case ParticleShapeType::Box: return Box(shape, random, 0);
    case ParticleShapeType::BoxShell: return Box(shape, random, 1);
    case ParticleShapeType::BoxEdge: return Box(shape, random, 2);
    case ParticleShapeType::Circle:
    case ParticleShapeType::CircleEdge: {
      const float turn = ArcAngle(shape, random, picks);
      const Vector3 ring{std::cos(turn), std::sin(turn), 0};
      const bool edge = shape.shapeType == ParticleShapeType::CircleEdge;
      return {ring * (edge ? shape.radius : Radius(shape, random, 2, picks)), ring};
    }
    case ParticleShapeType::SingleSidedEdge:
      return {{Math::LerpUnclamped(-shape.radius, shape.radius, Pick(picks.radius, random)), 0, 0}, {0, 1, 0}};
    case ParticleShapeType::Donut: {
      const float turn = ArcAngle(shape, random, picks);
      const Vector3 ring{std::cos(turn), std::sin(turn), 0};
      const float around = random.Value() * 2 * Math::kPi;
      const Vector3 out = ring * std::cos(around) + kForward * std::sin(around);
      // The same even spread over a disc as Radius gives, but across the tube and from a fresh
      // draw, so a radius sweep does not steer it.
      const float tube =
          shape.donutRadius *
          std::sqrt(Math::LerpUnclamped(std::pow(Math::Clamp01(1 - shape.radiusThickness), 2.f), 1, random.Value()));
      return {ring * shape.radius + out * tube, out};
    }
    case ParticleShapeType::Rectangle: return {{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), 0}, kForward};
    case ParticleShapeType::Mesh: return FromMesh(shape, shape.mesh.Get(), random, picks);
    case ParticleShapeType::MeshRenderer:
    case ParticleShapeType::SkinnedMeshRenderer: {
      Renderer* renderer = shape.meshRenderer.Get();
      return FromMesh(shape, renderer ? renderer->GetMesh() : nullptr, random, picks);
    }
    case ParticleShapeType::Sprite: return FromSprite(shape.sprite.Get(), random);
    case ParticleShapeType::SpriteRenderer: {
      const auto* renderer = Cast<SpriteRenderer>(shape.meshRenderer.Get());
      return FromSprite(renderer ? renderer->GetSprite() : nullptr, random);
    }
  }
  return {{}, kForward};
}

}  // namespace

ShapePoint SampleShape(const ParticleShapeModule& shape, ParticleRandom& random, const ShapePicks& picks) {
  ShapePoint point = Sample(shape, random, picks);
  if (shape.texture && !IsMeshShape(shape.shapeType)) {
    // The flat shapes' square, or the round ones' circle, spans the texture.
    const bool square = shape.shapeType == ParticleShapeType::Rectangle || shape.shapeType == ParticleShapeType::Box ||
                        shape.shapeType == ParticleShapeType::BoxShell ||
                        shape.shapeType == ParticleShapeType::BoxEdge || shape.shapeType == ParticleShapeType::Sprite ||
                        shape.shapeType == ParticleShapeType::SpriteRenderer;
    // Maps the shape onto 0 to 1: on a circle of radius 2, x = 1 reads u = 0.75. The small floor
    // keeps a zero radius from dividing by zero.
    const float span = square ? 1 : 2 * std::max(shape.radius, 1e-6f);
    ApplyTexture(shape, {point.position.x / span + 0.5f, point.position.y / span + 0.5f}, point);
  }
  // Taken from the shape's centre outwards; a birth right at the centre keeps its heading.
  if (shape.alignToDirection) point.direction = Direction(point.position, point.direction);
  // Blended, then brought back to unit length. Headings that cancel out, such as opposite ones at
  // 0.5, leave no length and turn forward.
  if (shape.sphericalDirectionAmount > 0)
    point.direction = Direction(LerpUnclamped(point.direction, Direction(point.position, point.direction),
                                              Math::Clamp01(shape.sphericalDirectionAmount)));
  if (shape.randomDirectionAmount > 0)
    point.direction =
        Direction(LerpUnclamped(point.direction, OnSphere(random), Math::Clamp01(shape.randomDirectionAmount)));
  // Comes last, so the shift alters neither the texture lookup nor the heading.
  if (shape.randomPositionAmount > 0)
    point.position += OnSphere(random) * (shape.randomPositionAmount * random.Value());
  return point;
}

float SweepPick(const ParticleShapeSweep& sweep, float phase, int index, int count, ParticleRandom& random) {
  // Steps need a spread above 0 and up to 1; anything else, NaN included, leaves the sweep smooth.
  const bool steps = sweep.spread > 0 && sweep.spread <= 1;
  float at = -1;
  switch (sweep.mode) {
    case ParticleSpreadMode::Random:
      if (!steps) return -1;
      at = random.Value();
      break;
    // Floor also handles phases below zero, which looking back by a particle's age can give: -0.25
    // becomes 0.75.
    case ParticleSpreadMode::Loop: at = phase - std::floor(phase); break;
    case ParticleSpreadMode::PingPong: {
      // The phase folds over a period of 2, out and back: 1.4 gives 0.6.
      const float turn = phase - 2 * std::floor(phase / 2);
      at = turn <= 1 ? turn : 2 - turn;
      break;
    }
    case ParticleSpreadMode::BurstSpread:
      // Divided by the count, not count - 1, so on a full circle the last birth does not land on
      // the first: four births sit at 0, 0.25, 0.5 and 0.75.
      at = count > 1 ? static_cast<float>(index) / static_cast<float>(count) : 0;
      break;
  }
  if (!std::isfinite(at)) return 0;
  // Snaps down to a step: with a spread of 0.25, 0.6 becomes 0.5. The small addition keeps a value
  // that rounding left just under a step from dropping to the one before.
  if (steps) at = std::min(std::floor(at / sweep.spread + 1e-4f) * sweep.spread, 1.f);
  return Math::Clamp01(at);
}

}  // namespace Engine
