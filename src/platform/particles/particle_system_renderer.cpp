/*
 * Turns the live particles of a ParticleSystem into one float texture and an instance count, so
 * that a whole system is drawn as copies of a single mesh. Prepare chooses the draw order, packs
 * the particles into texels_ in that order, hands the array to the data texture, writes the
 * shader's properties and works out the culling box. It sets the count to 0 first and to its real
 * value last, so GetMesh gives out a mesh after a complete pass. The property writers also run by
 * themselves when the block is replaced, with the camera velocity and texture that the last
 * Prepare left.
 */
#include "platform/particles/particle_system_renderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/device/render_state.h"
#include "platform/graphics/resources/property_id.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"

namespace Engine {
namespace {

// Eight texels of four floats make 32 floats a particle. The packing in Prepare has to fill
// exactly that many, in the order that the shader reads them.
constexpr int kTexelsPerParticle = 8;
constexpr int kParticlesPerRow = 128;
// 1024 texels: the particle drawn as number 130 lies in row 1 and starts at texel (130 - 128) * 8
// = 16.
constexpr int kRowWidth = kTexelsPerParticle * kParticlesPerRow;

const PropertyId kParticleData = "_ParticleData";
const PropertyId kParticleRow = "_ParticleRow";
const PropertyId kRenderMode = "_ParticleRenderMode";
const PropertyId kStretch = "_ParticleStretch";
const PropertyId kStretchOwnTurn = "_ParticleStretchOwnTurn";
const PropertyId kAlignment = "_ParticleAlignment";
const PropertyId kPivot = "_ParticlePivot";
const PropertyId kFlip = "_ParticleFlip";
const PropertyId kSizeLimits = "_ParticleSizeLimits";
const PropertyId kLocalAxes = "_ParticleLocalAxes";
const PropertyId kCameraVelocity = "_ParticleCameraVelocity";
const PropertyId kStencil = "_Stencil";
const PropertyId kStencilComp = "_StencilComp";
const PropertyId kStencilOp = "_StencilOp";
const PropertyId kStencilReadMask = "_StencilReadMask";
const PropertyId kStencilWriteMask = "_StencilWriteMask";

/// The particles of one renderer, four floats a texel, read by texel in the vertex stage.
class ParticleDataTexture : public Texture {
  ENGINE_OBJECT(ParticleDataTexture, Texture);

 public:
  // Filtering would blend unrelated values, such as one texel's position with the next one's size.
  ParticleDataTexture() { filterMode = FilterMode::Point; }

  /// Keeps the rows it has when they are enough, so that a steady system uploads into the same texture.
  void Fill(std::span<const float> texels) {
    // Rounds up to whole rows and asks for at least one, even for an empty span. 300 particles are
    // 2400 texels and need 3 rows; a texture that has to grow for them gets 4, the next power of
    // two.
    const int rows = std::max(1, static_cast<int>((texels.size() / 4 + kRowWidth - 1) / kRowWidth));
    // Grows to what it needs, and gives most of it back once a quarter is enough.
    if (rows > Height() || rows < Height() / 4)
      SetLayout(kRowWidth, std::bit_ceil(static_cast<unsigned>(rows)), PixelFormat::RGBAFloat, false);
    // Holds a view and no copy, so the caller's array must keep its storage and contents until
    // Upload has sent them.
    texels_ = texels;
    usedRows_ = rows;
  }

 private:
  void Upload(DeviceId texture, bool /*fresh*/) override {
    if (texels_.empty()) return;
    // The last row is part-filled: send the whole rows, then what there is of it.
    const size_t perRow = size_t{kRowWidth} * 4;
    // With 300 particles there are 9600 floats at 4096 a row: 2 full rows, then 1408 floats, which
    // are 352 texels or the 44 particles left over.
    const size_t full = texels_.size() / perRow;
    auto bytes = [](std::span<const float> floats) {
      return std::span(reinterpret_cast<const uint8_t*>(floats.data()), floats.size_bytes());
    };
    GraphicsDevice& device = GraphicsDevice::Current();
    if (full > 0)
      device.UploadTexture(texture, 0, {0, 0, kRowWidth, static_cast<int>(full)}, bytes(texels_.first(full * perRow)));
    if (const size_t rest = texels_.size() - full * perRow; rest > 0)
      device.UploadTexture(texture, 0, {0, static_cast<int>(full), static_cast<int>(rest / 4), 1},
                           bytes(texels_.subspan(full * perRow)));
    // Drops the view, so that no pointer into the caller's array stays behind and a repeated call
    // has nothing to send.
    texels_ = {};
  }
  Sampler WantedSampler() const override { return {FilterMode::Point, TextureWrapMode::Clamp}; }

  std::span<const float> texels_;
  int usedRows_ = 0;
};

}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer() {
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
  lightProbeUsage = LightProbeUsage::Off;
  reflectionProbeUsage = ReflectionProbeUsage::Off;
  // GetMesh answers null at 0, so nothing is drawn until Prepare has found particles.
  instanceCount_ = 0;
}

void ParticleSystemRenderer::OnDestroy() {
  // Prepare creates this texture for this renderer alone, so it goes when the renderer does.
  DestroyImmediate(data_);
  Renderer::OnDestroy();
}

// Depends on the last Prepare: the count stays 0 without an enabled renderer, a system with
// particles, a drawing mode or, in Mesh mode, a mesh. Every mode but Mesh shares the quad, which
// the shader shapes by the render mode property.
Mesh* ParticleSystemRenderer::GetMesh() {
  if (instanceCount_ == 0) return nullptr;
  if (renderMode == ParticleRenderMode::Mesh) return mesh.Get();
  return &Mesh::Quad();
}

// Shrinks an array when less than a quarter of its room is needed, and then leaves room for twice
// the count, so that a system whose count swings a little does not reallocate each frame. With
// 1000 particles, room for 5000 is cut to 2000, unless kKeptRoom is larger. The swap drops the
// contents, so this has to run before Prepare fills the arrays.
void ParticleSystemRenderer::GiveBack(size_t count) {
  constexpr size_t kFloats = kTexelsPerParticle * 4;
  const size_t kept = std::max(count * 2, ParticleArrays::kKeptRoom);
  if (texels_.capacity() > kept * kFloats && count * 4 * kFloats < texels_.capacity()) {
    std::vector<float> fresh;
    fresh.reserve(kept * kFloats);
    texels_.swap(fresh);
  }
  if (order_.capacity() > kept && count * 4 < order_.capacity()) {
    std::vector<uint32_t> fresh;
    fresh.reserve(kept);
    order_.swap(fresh);
  }
  // With none to draw the texture is not filled again, which would have shrunk it.
  constexpr int kKeptRows = static_cast<int>(ParticleArrays::kKeptRoom / kParticlesPerRow);
  // An empty span counts as one row in Fill, so a tall texture is laid out again with a single
  // row.
  if (count == 0 && data_ && data_->Height() > kKeptRows) static_cast<ParticleDataTexture*>(data_.Get())->Fill({});
}

// Counts capacity and not size, since that is the memory held. A texture of 1024 by 4 texels adds
// 65536 bytes, at 16 a texel.
size_t ParticleSystemRenderer::KeptBytes() const {
  const size_t texture = data_ ? size_t{4} * sizeof(float) * static_cast<size_t>(data_->Width() * data_->Height()) : 0;
  return texels_.capacity() * sizeof(float) + order_.capacity() * sizeof(uint32_t) + texture;
}

void ParticleSystemRenderer::Prepare() {
  // Cleared first, so that each early return below leaves nothing to draw.
  instanceCount_ = 0;
  ParticleSystem* system = system_.Get();
  if (!system) {
    // The reference is kept for later frames, and the search is repeated for as long as it is
    // empty.
    system = GetObject().GetComponent<ParticleSystem>();
    system_ = system;
  }
  const auto count = system && IsActiveAndEnabled() ? static_cast<size_t>(system->ParticleCount()) : 0;
  // Comes before the early return, so that a system that ran empty or is no longer drawn gives its
  // memory back too.
  GiveBack(renderMode == ParticleRenderMode::None ? 0 : count);
  if (count == 0 || renderMode == ParticleRenderMode::None) return;
  Camera* camera = Camera::Main();
  if (camera && cameraVelocityScale != 0) {
    const Vector3 at = camera->GetTransform().Position();
    const float step = Time::DeltaTime();
    // The first frame has no earlier position and a paused one has no time to divide by; both
    // count as a camera at rest.
    cameraVelocity_ = hasCameraPosition_ && step > 0 ? (at - lastCameraPosition_) / step : Vector3{};
    lastCameraPosition_ = at;
    hasCameraPosition_ = true;
  } else {
    cameraVelocity_ = {};
    // Forgets the old position, so that turning the scale on again later does not read the whole
    // way travelled since as one frame's movement.
    hasCameraPosition_ = false;
  }

  order_.resize(count);
  // Starts from the system's own order, which stands for the None mode and for the camera sorts
  // when there is no camera.
  for (size_t i = 0; i < count; ++i) order_[i] = static_cast<uint32_t>(i);
  const ParticleArrays& p = system->Particles();
  switch (sortMode) {
    case ParticleSortMode::None: break;
    case ParticleSortMode::OldestInFront:
    case ParticleSortMode::YoungestInFront: {
      // Drawn last is in front. A ring buffer's looping ages go round, so there the order of birth tells which is
      // older; the counter may wrap, so births compare by their difference.
      const bool byBirth = system->main.ringBufferMode != ParticleRingBufferMode::Disabled;
      // The signed difference survives the wrap: a birth of 4294967295 against one of 1 gives -2,
      // so the first is still the older.
      const auto older = [&](uint32_t a, uint32_t b) {
        return byBirth ? static_cast<int32_t>(p.birth[a] - p.birth[b]) < 0 : p.age[a] > p.age[b];
      };
      if (sortMode == ParticleSortMode::OldestInFront) {
        // The arguments are swapped, which puts the youngest first and the oldest last.
        std::ranges::sort(order_, [&](uint32_t a, uint32_t b) { return older(b, a); });
      } else {
        std::ranges::sort(order_, older);
      }
      break;
    }
    case ParticleSortMode::Distance:
    case ParticleSortMode::Depth:
      if (camera) {
        const Matrix4x4 toWorld = system->SimulationToWorld();
        const Vector3 eye = camera->GetTransform().Position();
        const Vector3 forward = camera->GetTransform().Forward();
        const bool byDepth = sortMode == ParticleSortMode::Depth;
        // Borrows the texel array for the sort keys, one float for each particle; the packing
        // below overwrites them.
        texels_.resize(count);
        for (size_t i = 0; i < count; ++i) {
          const Vector3 offset = toWorld.MultiplyPoint({p.positionX[i], p.positionY[i], p.positionZ[i]}) - eye;
          // The squared distance sorts like the distance and saves the root. Depth is signed: a
          // particle behind the camera gets a negative key and comes after those in front of it.
          texels_[i] = byDepth ? Dot(offset, forward) : SquaredLength(offset);
        }
        // The farthest first: drawn last is in front.
        std::ranges::sort(order_, [&](uint32_t a, uint32_t b) { return texels_[a] > texels_[b]; });
      }
      break;
  }

  // Has to come after the sort, which reads its keys from this array, and before its data pointer
  // is taken, since growing may move the storage.
  texels_.resize(count * kTexelsPerParticle * 4);
  // When nothing asks for the velocity its texel is still there but holds zeros, so the layout
  // stays the same for every mode.
  const bool wantsVelocity = renderMode == ParticleRenderMode::Stretch || alignment == ParticleAlignment::Velocity ||
                             std::ranges::find(vertexStreams, ParticleVertexStream::Velocity) != vertexStreams.end();
  // Particles of a local system grow and shrink with it.
  const float spaceScale =
      system->main.simulationSpace == ParticleSimulationSpace::World ||
              system->main.scalingMode == ParticleScalingMode::Shape
          ? 1.f
          : std::abs(system->main.scalingMode == ParticleScalingMode::Hierarchy ? GetTransform().WorldScale().x
                                                                                : GetTransform().LocalScale().x);
  // Starts inside out, so that the first particle sets both corners.
  Vector3 low{Math::kMaxFloat, Math::kMaxFloat, Math::kMaxFloat};
  Vector3 high = -low;
  float largest = 0;
  float* out = texels_.data();
  for (size_t k = 0; k < count; ++k) {
    // k is the place in the draw order and order_[k] the particle's index in the system's arrays;
    // p.random below needs the index too.
    const ParticleView view = system->View(order_[k]);
    // One factor serves all three axes and comes from the x scale alone: a scale of (2, 1, 1)
    // doubles the size in every direction.
    const Vector3 size = view.size * spaceScale;
    const float texels[kTexelsPerParticle * 4] = {view.position.x,
                                                  view.position.y,
                                                  view.position.z,
                                                  view.age,
                                                  size.x,
                                                  size.y,
                                                  size.z,
                                                  p.random[order_[k]],
                                                  view.rotation.x,
                                                  view.rotation.y,
                                                  view.rotation.z,
                                                  0,
                                                  view.color.r,
                                                  view.color.g,
                                                  view.color.b,
                                                  view.color.a,
                                                  view.sheet.x,
                                                  view.sheet.y,
                                                  view.sheet.z,
                                                  view.sheet.w,
                                                  wantsVelocity ? view.velocity.x : 0,
                                                  wantsVelocity ? view.velocity.y : 0,
                                                  wantsVelocity ? view.velocity.z : 0,
                                                  0,
                                                  view.custom[0].x,
                                                  view.custom[0].y,
                                                  view.custom[0].z,
                                                  view.custom[0].w,
                                                  view.custom[1].x,
                                                  view.custom[1].y,
                                                  view.custom[1].z,
                                                  view.custom[1].w};
    std::memcpy(out, texels, sizeof(texels));
    out += std::size(texels);
    low = Min(low, view.position);
    high = Max(high, view.position);
    // Takes magnitudes, so that a negative size or a mirrored one still widens the box.
    largest = std::max({largest, std::abs(size.x), std::abs(size.y), std::abs(size.z)});
  }
  if (renderMode == ParticleRenderMode::Stretch) largest *= std::max(1.f, lengthScale);
  // A pivot moves a particle off its position by up to that many sizes.
  largest *= 1 + std::max({std::abs(pivot.x), std::abs(pivot.y), std::abs(pivot.z)}) * 2;

  if (!data_) data_ = New<ParticleDataTexture>();
  static_cast<ParticleDataTexture*>(data_.Get())->Fill(texels_);
  WriteParticleProperties();

  // The culling box: the mesh's own bounds stretched over where the particles are, with room for their size.
  Mesh* drawn = renderMode == ParticleRenderMode::Mesh ? mesh.Get() : &Mesh::Quad();
  // Mesh mode without a mesh: the count is still 0, so nothing is drawn.
  if (!drawn) return;
  const Bounds& own = drawn->GetBounds();
  const Vector3 pad = Vector3::One() * largest;
  const Vector3 boxLow = low - pad, boxHigh = high + pad;
  // A flat mesh has no extent on one axis; the small floor keeps the division below finite.
  const Vector3 ownSize = Max(own.Size(), Vector3::One() * 1e-4f);
  const Vector3 scale = Scale(boxHigh - boxLow, {1 / ownSize.x, 1 / ownSize.y, 1 / ownSize.z});
  // Moves the mesh's centre to the origin, scales it, then puts it in the middle of the box. For
  // particles from x = 0 to 10 with a largest size of 1 the box runs from -1 to 11, so a mesh 2
  // wide is scaled by 6 and centred on 5.
  boxToWorld_ = Matrix4x4::TRS((boxLow + boxHigh) * 0.5f, {}, scale) * Matrix4x4::Translate(-own.center);
  instanceCount_ = static_cast<int>(count);
}

// Written over the block rather than in place of it, so that what others set there (an interface effect's clip,
// stencil and fade) stays, and written again whenever others replace the block.
void ParticleSystemRenderer::WriteParticleProperties() {
  // The block may be replaced before the first particles were ever packed; the next full Prepare
  // then writes everything.
  if (!data_) return;
  MaterialPropertyBlock& properties = OwnPropertyBlock();
  properties.SetTexture(kParticleData, data_);
  properties.SetFloat(kParticleRow, static_cast<float>(kParticlesPerRow));
  properties.SetFloat(kRenderMode, static_cast<float>(renderMode));
  properties.SetVector(kStretch, {lengthScale, velocityScale, cameraVelocityScale, freeformStretching ? 1.f : 0.f});
  // Inverted on the way: the shader's value is 1 when the particle keeps its own turn.
  properties.SetFloat(kStretchOwnTurn, rotateWithStretchDirection ? 0.f : 1.f);
  properties.SetVector(kCameraVelocity, ToVector4(cameraVelocity_, 0));
  properties.SetVector(kAlignment, {static_cast<float>(alignment), allowRoll ? 1.f : 0.f, normalDirection, shadowBias});
  properties.SetVector(kPivot, ToVector4(pivot, 0));
  properties.SetVector(kFlip, ToVector4(flip, 0));
  properties.SetVector(kSizeLimits, {std::max(0.f, minParticleSize), std::max(0.f, maxParticleSize), 0, 0});
  const Vector4 axes[2] = {ToVector4(GetTransform().Right(), 0), ToVector4(GetTransform().Up(), 0)};
  properties.SetVectorArray(kLocalAxes, axes);
  WriteMaskProperties();
}

// A sprite mask leaves a stencil value above 0 where it covers. With no interaction the stencil values of the block are
// left to others (an interface effect clips through them), unless this renderer wrote its own before.
void ParticleSystemRenderer::WriteMaskProperties() {
  if (maskInteraction == SpriteMaskInteraction::None && !wroteMask_) return;
  MaterialPropertyBlock& properties = OwnPropertyBlock();
  // The reference value 1 stands on the left of the comparison. Inside, 1 <= stencil passes for 1
  // and above; outside, 1 > stencil passes for 0 alone.
  const CompareFunction compare =
      maskInteraction == SpriteMaskInteraction::VisibleInsideMask    ? CompareFunction::LessEqual
      : maskInteraction == SpriteMaskInteraction::VisibleOutsideMask ? CompareFunction::Greater
                                                                     : CompareFunction::Always;
  // With None this runs once after a mask was in use, and puts back a test that passes everywhere.
  properties.SetFloat(kStencil, maskInteraction == SpriteMaskInteraction::None ? 0.f : 1.f);
  properties.SetFloat(kStencilComp, static_cast<float>(compare));
  properties.SetFloat(kStencilOp, static_cast<float>(StencilOp::Keep));
  properties.SetFloat(kStencilReadMask, 255);
  // Together with Keep this leaves the stencil as it was, so particles do not disturb the mask for
  // what is drawn after them.
  properties.SetFloat(kStencilWriteMask, 0);
  // Once None has been written, later calls return at the top and leave the stencil values to
  // others.
  wroteMask_ = maskInteraction != SpriteMaskInteraction::None;
}

void ParticleSystemRenderer::Describe(Fields& f) {
  Renderer::Describe(f);
  // The names stand in the order of the enum's values, here and in the lists below; a new value
  // needs its name at the same place.
  f.Enum("renderMode", renderMode,
         {"Billboard", "Stretch", "HorizontalBillboard", "VerticalBillboard", "Mesh", "None"});
  f.Enum("sortMode", sortMode, {"None", "Distance", "OldestInFront", "YoungestInFront", "Depth"});
  f.Field("lengthScale", lengthScale);
  f.Field("velocityScale", velocityScale);
  f.Field("mesh", mesh);
  f.Array("vertexStreams", vertexStreams, [&](ParticleVertexStream& stream) {
    f.Enum({}, stream, {"Velocity", "Custom1", "Custom2"});
  });
  f.Enum("alignment", alignment, {"View", "World", "Local", "Facing", "Velocity"});
  f.Field("pivot", pivot);
  f.Field("flip", flip);
  f.Field("minParticleSize", minParticleSize);
  f.Field("maxParticleSize", maxParticleSize);
  f.Field("sortingFudge", sortingFudge);
  f.Enum("maskInteraction", maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
  f.Field("normalDirection", normalDirection);
  f.Field("shadowBias", shadowBias);
  f.Field("cameraVelocityScale", cameraVelocityScale);
  f.Field("allowRoll", allowRoll);
  f.Field("enableGPUInstancing", enableGPUInstancing);
  f.Field("freeformStretching", freeformStretching);
  f.Field("rotateWithStretchDirection", rotateWithStretchDirection);
  f.Enum("meshDistribution", meshDistribution, {"UniformRandom", "NonUniformRandom"});
}

}  // namespace Engine
