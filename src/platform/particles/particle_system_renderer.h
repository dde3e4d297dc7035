#pragma once

#include <vector>

#include "platform/graphics/scene/renderer.h"

namespace Engine {

class ParticleSystem;

enum class ParticleRenderMode : uint8_t { Billboard, Stretch, HorizontalBillboard, VerticalBillboard, Mesh };
enum class ParticleSortMode : uint8_t { None, Distance, OldestInFront, YoungestInFront };
/// What the shader gets beyond position, size, turn, colour and sheet frame.
enum class ParticleVertexStream : uint8_t { Velocity, Custom1, Custom2 };

/// Draws the particles of the ParticleSystem on its object with one instanced draw per material: a quad per particle
/// that faces the camera, stretches along its flight, lies flat or stands upright, or the mesh. The shader
/// "Quorvel/Particle" reads the particles from a float texture; with SOFTPARTICLES_ON it fades them where they meet the
/// scene's depth texture.
class ParticleSystemRenderer : public Renderer {
  ENGINE_OBJECT(ParticleSystemRenderer, Renderer);

 public:
  ParticleSystemRenderer();

  Mesh* GetMesh() override;
  const Matrix4x4& MeshToWorld() const override { return boxToWorld_; }
  /// Gathers the particles for drawing; the frame loop calls it after the systems have stepped.
  void Prepare();

  void Describe(Fields& f) override;

  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  ParticleSortMode sortMode = ParticleSortMode::None;
  float lengthScale = 2;    ///< Stretch: length per unit of size.
  float velocityScale = 0;  ///< Stretch: length per unit of speed.
  Ref<Mesh> mesh;           ///< The Mesh mode's shape.
  std::vector<ParticleVertexStream> vertexStreams;

 protected:
  void OnDestroy() override;
  void OnPropertyBlockReplaced() override { WriteParticleProperties(); }

 private:
  void WriteParticleProperties();

  Ref<Texture> data_;
  std::vector<float> texels_;
  std::vector<uint32_t> order_;
  Matrix4x4 boxToWorld_;
  Ref<ParticleSystem> system_;
};

}  // namespace Engine
