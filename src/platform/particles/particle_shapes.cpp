#include "platform/particles/particle_shapes.h"

#include <cmath>

#include "platform/canvas/sprite.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/math/scalar.h"

namespace Engine {
namespace {

constexpr Vector3 kForward{0, 0, 1};

Vector3 Direction(Vector3 v, Vector3 fallback = kForward) {
  const float length = Length(v);
  return length > 1e-6f ? v / length : fallback;
}

Vector3 OnSphere(ParticleRandom& random) {
  const float z = random.Range(-1, 1);
  const float turn = random.Value() * 2 * Math::kPi;
  const float ring = std::sqrt(std::max(0.f, 1 - z * z));
  return {ring * std::cos(turn), ring * std::sin(turn), z};
}

/// A distance from the centre, spread evenly over the shell that `thickness` leaves, in `dimensions` dimensions.
float Radius(const ParticleShapeModule& shape, ParticleRandom& random, float dimensions) {
  const float inner = std::pow(Math::Clamp01(1 - shape.radiusThickness), dimensions);
  return shape.radius * std::pow(Math::LerpUnclamped(inner, 1, random.Value()), 1 / dimensions);
}

float ArcAngle(const ParticleShapeModule& shape, ParticleRandom& random) {
  return random.Value() * Math::Clamp(shape.arc, 0.f, 360.f) * Math::kDegToRad;
}

ShapePoint Cone(const ParticleShapeModule& shape, ParticleRandom& random, bool edge, bool volume) {
  const float turn = ArcAngle(shape, random);
  const float reach = edge ? shape.radius : Radius(shape, random, 2);
  const Vector3 ring{std::cos(turn), std::sin(turn), 0};
  const float spread = std::sin(Math::Clamp(shape.angle, 0.f, 90.f) * Math::kDegToRad);
  const float share = shape.radius > 0 ? reach / shape.radius : 0;
  const Vector3 direction =
      Direction(ring * (spread * share) + kForward * std::sqrt(1 - spread * spread * share * share));
  Vector3 position = ring * reach;
  if (volume) position += direction * (shape.length * random.Value());
  return {position, direction};
}

ShapePoint Box(ParticleRandom& random, int freeAxes) {
  // Shell: one axis sits on a face; edge: two do.
  Vector3 position{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)};
  const int first = static_cast<int>(random.Value() * 3) % 3;
  for (int fixed = 0; fixed < 3 - freeAxes; ++fixed) {
    const int axis = (first + fixed) % 3;
    position[axis] = random.Value() < 0.5f ? -0.5f : 0.5f;
  }
  return {position, kForward};
}

ShapePoint FromMesh(const ParticleShapeModule& shape, const Mesh* mesh, ParticleRandom& random) {
  if (!mesh || !mesh->IsReadable() || mesh->VertexCount() == 0) return {{}, kForward};
  const auto positions = mesh->Positions();
  const auto normals = mesh->Normals();
  const auto indices = mesh->Indices();
  const auto pick = [&](size_t count) {
    return std::min(count - 1, static_cast<size_t>(random.Value() * static_cast<float>(count)));
  };
  const auto normalOf = [&](uint32_t vertex, Vector3 fallback) {
    return vertex < normals.size() ? Direction(normals[vertex], fallback) : fallback;
  };
  const bool hasTriangles = indices.size() >= 3;
  if (shape.meshShapeType == ParticleMeshShapeType::Vertex || !hasTriangles) {
    const auto vertex = static_cast<uint32_t>(pick(positions.size()));
    return {positions[vertex], normalOf(vertex, Direction(positions[vertex]))};
  }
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
    return {LerpUnclamped(a, b, along), normalOf(corner[0], face)};
  }
  float u = random.Value(), v = random.Value();
  if (u + v > 1) u = 1 - u, v = 1 - v;
  return {a + (b - a) * u + (c - a) * v, face};
}

ShapePoint FromSprite(const Sprite* sprite, ParticleRandom& random) {
  Vector2 size{1, 1};
  if (sprite && sprite->PixelsPerUnit() > 0) size = sprite->Size() / sprite->PixelsPerUnit();
  return {{random.Range(-0.5f, 0.5f) * size.x, random.Range(-0.5f, 0.5f) * size.y, 0}, -kForward};
}

ShapePoint Sample(const ParticleShapeModule& shape, ParticleRandom& random) {
  switch (shape.shapeType) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::SphereShell:
    case ParticleShapeType::Hemisphere:
    case ParticleShapeType::HemisphereShell: {
      Vector3 direction = OnSphere(random);
      const bool half =
          shape.shapeType == ParticleShapeType::Hemisphere || shape.shapeType == ParticleShapeType::HemisphereShell;
      if (half) direction.z = std::abs(direction.z);
      const bool shell =
          shape.shapeType == ParticleShapeType::SphereShell || shape.shapeType == ParticleShapeType::HemisphereShell;
      return {direction * (shell ? shape.radius : Radius(shape, random, 3)), direction};
    }
    case ParticleShapeType::Cone: return Cone(shape, random, false, false);
    case ParticleShapeType::ConeShell: return Cone(shape, random, true, false);
    case ParticleShapeType::ConeVolume: return Cone(shape, random, false, true);
    case ParticleShapeType::ConeVolumeShell: return Cone(shape, random, true, true);
    case ParticleShapeType::Box: return Box(random, 3);
    case ParticleShapeType::BoxShell: return Box(random, 2);
    case ParticleShapeType::BoxEdge: return Box(random, 1);
    case ParticleShapeType::Circle:
    case ParticleShapeType::CircleEdge: {
      const float turn = ArcAngle(shape, random);
      const Vector3 ring{std::cos(turn), std::sin(turn), 0};
      const bool edge = shape.shapeType == ParticleShapeType::CircleEdge;
      return {ring * (edge ? shape.radius : Radius(shape, random, 2)), ring};
    }
    case ParticleShapeType::SingleSidedEdge: return {{random.Range(-shape.radius, shape.radius), 0, 0}, {0, 1, 0}};
    case ParticleShapeType::Donut: {
      const float turn = ArcAngle(shape, random);
      const Vector3 ring{std::cos(turn), std::sin(turn), 0};
      const float around = random.Value() * 2 * Math::kPi;
      const Vector3 out = ring * std::cos(around) + kForward * std::sin(around);
      const float tube =
          shape.donutRadius *
          std::sqrt(Math::LerpUnclamped(std::pow(Math::Clamp01(1 - shape.radiusThickness), 2.f), 1, random.Value()));
      return {ring * shape.radius + out * tube, out};
    }
    case ParticleShapeType::Rectangle: return {{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), 0}, kForward};
    case ParticleShapeType::Mesh: return FromMesh(shape, shape.mesh.Get(), random);
    case ParticleShapeType::MeshRenderer:
    case ParticleShapeType::SkinnedMeshRenderer: {
      Renderer* renderer = shape.meshRenderer.Get();
      return FromMesh(shape, renderer ? renderer->GetMesh() : nullptr, random);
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

ShapePoint SampleShape(const ParticleShapeModule& shape, ParticleRandom& random) {
  ShapePoint point = Sample(shape, random);
  if (shape.alignToDirection) point.direction = Direction(point.position, point.direction);
  if (shape.sphericalDirectionAmount > 0)
    point.direction = Direction(LerpUnclamped(point.direction, Direction(point.position, point.direction),
                                              Math::Clamp01(shape.sphericalDirectionAmount)));
  if (shape.randomDirectionAmount > 0)
    point.direction =
        Direction(LerpUnclamped(point.direction, OnSphere(random), Math::Clamp01(shape.randomDirectionAmount)));
  if (shape.randomPositionAmount > 0)
    point.position += OnSphere(random) * (shape.randomPositionAmount * random.Value());
  return point;
}

}  // namespace Engine
