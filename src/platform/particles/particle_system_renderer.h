#pragma once

#include <vector>

#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/scene/renderer.h"

namespace Engine {

class ParticleSystem;

enum class ParticleRenderMode : uint8_t { Billboard, Stretch, HorizontalBillboard, VerticalBillboard, Mesh, None };
/// Depth sorts along the camera's view axis, Distance by the distance to the camera's position.
enum class ParticleSortMode : uint8_t { None, Distance, OldestInFront, YoungestInFront, Depth };
/// Which way a billboard faces: the camera's view plane, the world's x-y plane, the system's own x-y plane, the
/// camera's position, or the camera with its up axis along the particle's flight.
enum class ParticleAlignment : uint8_t { View, World, Local, Facing, Velocity };
/// How the particles of the Mesh mode pick among several meshes; there is one mesh here, so it only is kept.
enum class ParticleMeshDistribution : uint8_t { UniformRandom, NonUniformRandom };
/// What the shader gets beyond position, size, turn, colour and sheet frame.
enum class ParticleVertexStream : uint8_t { Velocity, Custom1, Custom2 };

/// How a particle system's particles are drawn, apart from the mesh and the vertex streams: the settings that the
/// particle data carries and gives to a renderer as a whole.
struct ParticleRendererSettings {
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  ParticleSortMode sortMode = ParticleSortMode::None;
  float lengthScale = 2;    ///< Stretch: length per unit of size.
  float velocityScale = 0;  ///< Stretch: length per unit of speed.
  ParticleAlignment alignment = ParticleAlignment::View;
  /// Where a particle's centre lies in it, in units of its size along its own axes: (0.5, 0.5) puts its bottom left
  /// corner on its position.
  Vector3 pivot;
  /// The share of particles, 0 to 1 on each axis, that are drawn mirrored.
  Vector3 flip;
  /// The least and the most that a particle covers of the screen's height; it is scaled to stay between them.
  float minParticleSize = 0;
  float maxParticleSize = 0.5f;
  /// Added to the renderer's distance when transparent things are sorted: more draws it sooner, behind the others.
  float sortingFudge = 0;
  /// Against sprite masks, which leave a stencil value above 0 where they cover.
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  /// For lit particle shaders: 1 makes a billboard's normal face the camera, 0 bends it outward like a sphere's.
  float normalDirection = 1;
  /// Moves a particle's shadow along the light, in units of its size.
  float shadowBias = 0;
  /// Stretch: length per unit of the camera's speed.
  float cameraVelocityScale = 0;
  /// View alignment: whether billboards roll with the camera.
  bool allowRoll = true;
  /// Stretch: lengthens a particle only as far as its flight shows across the view, and keeps it at least as long as
  /// it is wide, so that one that flies at the camera stays a square instead of vanishing.
  bool freeformStretching = false;
  /// Kept for those who read it: drawing is always one instanced draw.
  bool enableGPUInstancing = true;
  /// Stretch: whether a particle turns to lie along its flight; if not, it keeps its own turn in the view plane and
  /// stretches along its own length.
  bool rotateWithStretchDirection = true;
  ParticleMeshDistribution meshDistribution = ParticleMeshDistribution::UniformRandom;
};

/// Draws the particles of the ParticleSystem on its object with one instanced draw per material: a quad per particle
/// that faces the camera, stretches along its flight, lies flat or stands upright, or the mesh. The shader
/// "Quorvel/Particle" reads the particles from a float texture; with SOFTPARTICLES_ON it fades them where they meet the
/// scene's depth texture.
class ParticleSystemRenderer : public Renderer, public ParticleRendererSettings {
  ENGINE_OBJECT(ParticleSystemRenderer, Renderer);

 public:
  ParticleSystemRenderer();

  Mesh* GetMesh() override;
  const Matrix4x4& MeshToWorld() const override { return boxToWorld_; }
  /// Gathers the particles for drawing; the frame loop calls it after the systems have stepped.
  void Prepare();

  void Describe(Fields& f) override;
  /// What it keeps for drawing its particles: the room of its arrays and of its data texture.
  size_t KeptBytes() const;

  Ref<Mesh> mesh;  ///< The Mesh mode's shape.
  std::vector<ParticleVertexStream> vertexStreams;

  float SortingFudge() const override { return sortingFudge; }

 protected:
  void OnDestroy() override;
  void OnPropertyBlockReplaced() override { WriteParticleProperties(); }

 private:
  void WriteParticleProperties();
  void WriteMaskProperties();
  /// Gives back the room of particles that its system no longer has, as the system does.
  void GiveBack(size_t count);

  Ref<Texture> data_;
  std::vector<float> texels_;
  std::vector<uint32_t> order_;
  Matrix4x4 boxToWorld_;
  Ref<ParticleSystem> system_;
  Vector3 lastCameraPosition_;
  Vector3 cameraVelocity_;
  bool hasCameraPosition_ = false;
  bool wroteMask_ = false;
};

}  // namespace Engine
