#include "platform/animation/animated_pose.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"

namespace Engine {
namespace {

enum class Group : uint8_t { Position, Rotation, Euler, Scale, Float };
constexpr int kWidth[] = {3, 4, 3, 3, 1};

struct Property {
  Group group;
  int component;
};

std::optional<Property> ParseTransformProperty(std::string_view property) {
  static constexpr std::pair<std::string_view, Group> kPrefixes[] = {{"localPosition.", Group::Position},
                                                                     {"localRotation.", Group::Rotation},
                                                                     {"localEulerAngles.", Group::Euler},
                                                                     {"localEulerAnglesRaw.", Group::Euler},
                                                                     {"localScale.", Group::Scale}};
  for (const auto& [prefix, group] : kPrefixes) {
    if (!property.starts_with(prefix) || property.size() != prefix.size() + 1) continue;
    const char axis = property.back();
    const int component = axis == 'w' ? 3 : axis - 'x';
    if (component >= 0 && component < kWidth[static_cast<int>(group)]) return Property{group, component};
  }
  return std::nullopt;
}

}  // namespace

struct AnimatedPose::Impl {
  struct Target {
    Ref<Transform> transform;
    int32_t base[4] = {-1, -1, -1, -1};  ///< First channel of position, rotation, Euler angles and scale.
  };
  struct FloatChannel {
    std::string path;
    std::string property;
    int32_t channel;
  };
  struct PlainCurve {
    int32_t curve;
    int32_t channel;
    friend bool operator==(const PlainCurve&, const PlainCurve&) = default;
  };
  struct RotationCurves {
    int32_t channel;
    int32_t curves[4];  ///< -1 where the clip leaves a component at rest.
    friend bool operator==(const RotationCurves&, const RotationCurves&) = default;
  };
  /// Which channel each of a clip's curves drives. Poses that bind a clip alike share one copy.
  struct Tables {
    std::vector<PlainCurve> plain;
    std::vector<RotationCurves> rotations;
    /// Each curve's value at the start, which additive layers count from.
    std::vector<float> reference;
    friend bool operator==(const Tables&, const Tables&) = default;
  };
  struct Binding {
    Ref<AnimationClip> clip;
    const AnimationClip* address;
    uint32_t version;
    std::shared_ptr<const Tables> tables;
    /// Each curve's piece at the last sample, where the next one looks first.
    std::vector<uint32_t> cursors;
  };

  explicit Impl(Transform& rootTransform) : root(&rootTransform) {}

  int32_t ChannelOf(Transform& transform, Group group) {
    const auto [place, isNew] = targetOf.try_emplace(transform.GetHandle().Key(), targets.size());
    if (isNew) targets.push_back({&transform});
    int32_t& base = targets[place->second].base[static_cast<int>(group)];
    if (base >= 0) return base;
    base = static_cast<int32_t>(rest.size());
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 euler = transform.LocalEulerAngles();
    const Vector3 scale = transform.LocalScale();
    switch (group) {
      case Group::Position: rest.insert(rest.end(), {position.x, position.y, position.z}); break;
      case Group::Rotation: rest.insert(rest.end(), {rotation.x, rotation.y, rotation.z, rotation.w}); break;
      case Group::Euler: rest.insert(rest.end(), {euler.x, euler.y, euler.z}); break;
      case Group::Scale: rest.insert(rest.end(), {scale.x, scale.y, scale.z}); break;
      case Group::Float: break;
    }
    return base;
  }

  int32_t FloatChannelOf(const ClipCurve& curve) {
    for (const FloatChannel& each : floats) {
      if (each.path == curve.path && each.property == curve.property) return each.channel;
    }
    const auto channel = static_cast<int32_t>(rest.size());
    floats.push_back({curve.path, curve.property, channel});
    rest.push_back(curve.curve.Evaluate(0));
    return channel;
  }

  void Fill(Binding& binding) {
    const AnimationClip& clip = *binding.clip;
    binding.cursors.assign(clip.Curves().size(), 0);
    binding.version = clip.Version();
    Tables tables;
    std::map<int32_t, size_t> rotationOf;
    const std::vector<ClipCurve>& curves = clip.Curves();
    for (size_t i = 0; i < curves.size(); ++i) {
      const ClipCurve& curve = curves[i];
      tables.reference.push_back(curve.curve.Evaluate(0));
      const std::optional<Property> property = ParseTransformProperty(curve.property);
      if (!property) {
        tables.plain.push_back({static_cast<int32_t>(i), FloatChannelOf(curve)});
        continue;
      }
      Transform* transform = root->Find(curve.path);
      if (!transform) continue;
      const int32_t base = ChannelOf(*transform, property->group);
      if (property->group != Group::Rotation) {
        tables.plain.push_back({static_cast<int32_t>(i), base + property->component});
        continue;
      }
      const auto [place, isNew] = rotationOf.try_emplace(base, tables.rotations.size());
      if (isNew) tables.rotations.push_back({base, {-1, -1, -1, -1}});
      tables.rotations[place->second].curves[property->component] = static_cast<int32_t>(i);
    }
    binding.tables = Share(std::move(tables));
    Resize();
  }

  // A crowd of one kind of actor binds each clip alike. Shared, the tables are one copy that stays in the cache over
  // a frame of the whole crowd, where a copy for each actor would come from memory again every frame.
  static std::shared_ptr<const Tables> Share(Tables tables) {
    using Entry = std::pair<const Tables*, std::weak_ptr<const Tables>>;
    static auto* const shared = new std::unordered_multimap<uint64_t, Entry>();  // Outlives the last pose.
    uint64_t key = 1469598103934665603u;
    const auto mix = [&](uint64_t value) { key = (key ^ value) * 1099511628211u; };
    for (const PlainCurve& each : tables.plain) mix(uint64_t(uint32_t(each.curve)) << 32 | uint32_t(each.channel));
    for (const RotationCurves& each : tables.rotations) {
      mix(uint32_t(each.channel));
      for (const int32_t curve : each.curves) mix(uint32_t(curve));
    }
    mix(tables.reference.size());
    for (auto [at, end] = shared->equal_range(key); at != end; ++at) {
      if (std::shared_ptr<const Tables> held = at->second.second.lock(); held && *held == tables) return held;
    }
    std::shared_ptr<const Tables> made(new Tables(std::move(tables)), [key](const Tables* gone) {
      for (auto [at, end] = shared->equal_range(key); at != end; ++at) {
        if (at->second.first != gone) continue;
        shared->erase(at);
        break;
      }
      delete gone;
    });
    shared->emplace(key, Entry{made.get(), made});
    return made;
  }

  void Resize() {
    result.resize(rest.size());
    layer.resize(rest.size());
    mask.resize(rest.size());
    resultMask.resize(rest.size());
  }

  Transform* root;
  std::vector<Target> targets;
  std::unordered_map<uint64_t, size_t> targetOf;
  std::vector<FloatChannel> floats;
  std::vector<Binding> bindings;
  std::vector<Ref<Renderer>> renderers;

  std::vector<float> rest;
  std::vector<float> result;
  std::vector<float> layer;
  std::vector<uint8_t> mask;        ///< Channels that the present layer moves.
  std::vector<uint8_t> resultMask;  ///< Channels that some layer moved this frame.
  std::vector<float> applied;       ///< The float channels as last written.
  bool isAdditive = false;
  bool isDirect = false;
  bool hasBegun = false;
};

AnimatedPose::AnimatedPose(Transform& root) : impl_(std::make_unique<Impl>(root)) { Rebind(); }
AnimatedPose::~AnimatedPose() = default;

void AnimatedPose::Rebind() {
  Transform* root = impl_->root;
  impl_ = std::make_unique<Impl>(*root);
  for (Renderer* renderer : root->GetObject().GetComponentsInChildren<Renderer>(true)) {
    impl_->renderers.push_back(renderer);
  }
}

int AnimatedPose::Bind(AnimationClip& clip) {
  std::vector<Impl::Binding>& bindings = impl_->bindings;
  for (size_t i = 0; i < bindings.size(); ++i) {
    Impl::Binding& binding = bindings[i];
    if (binding.address != &clip || binding.clip != &clip) continue;
    if (binding.version != clip.Version()) impl_->Fill(binding);
    return static_cast<int>(i);
  }
  bindings.push_back({&clip, &clip, 0, {}, {}});
  impl_->Fill(bindings.back());
  return static_cast<int>(bindings.size() - 1);
}

void AnimatedPose::BeginLayer(bool additive) {
  Impl& p = *impl_;
  if (!p.hasBegun) {
    p.result = p.rest;
    std::ranges::fill(p.resultMask, 0);
    p.hasBegun = true;
  }
  p.isAdditive = additive;
  // The first layer over the rest pose is sampled straight into the result: nothing lies below it to blend with.
  p.isDirect = !additive && std::ranges::none_of(p.resultMask, [](uint8_t moved) { return moved != 0; });
  if (!p.isDirect) std::ranges::fill(p.mask, 0);
}

void AnimatedPose::Sample(int clip, float seconds, float weight) {
  Impl& p = *impl_;
  Impl::Binding& binding = p.bindings[clip];
  const AnimationClip* source = binding.clip.Get();
  if (!source || weight <= 0) return;
  if (binding.version != source->Version()) p.Fill(binding);
  const float time = ClipTime(*source, seconds);
  const std::vector<ClipCurve>& curves = source->Curves();
  const CurvePieces* pieces = source->Pieces().data();
  uint32_t* cursors = binding.cursors.data();
  const auto sample = [&](int32_t curve) { return pieces[curve].Evaluate(curves[curve].curve, time, cursors[curve]); };
  float* layer = p.isDirect ? p.result.data() : p.layer.data();
  uint8_t* mask = p.isDirect ? p.resultMask.data() : p.mask.data();
  const Impl::Tables& tables = *binding.tables;
  const float* reference = tables.reference.data();

  for (const auto& [curve, channel] : tables.plain) {
    float value = sample(curve);
    if (p.isAdditive) value -= reference[curve];
    const float from = mask[channel] ? layer[channel] : (p.isAdditive ? 0 : p.rest[channel]);
    layer[channel] = from + (value - from) * weight;
    mask[channel] = 1;
  }
  for (const Impl::RotationCurves& rotation : tables.rotations) {
    const int32_t channel = rotation.channel;
    const float* rest = p.rest.data() + channel;
    float sampled[4];
    for (int i = 0; i < 4; ++i) {
      const int32_t curve = rotation.curves[i];
      sampled[i] = curve >= 0 ? sample(curve) : rest[i];
    }
    if (p.isAdditive) {
      Quaternion start;
      float* startParts[] = {&start.x, &start.y, &start.z, &start.w};
      for (int i = 0; i < 4; ++i) *startParts[i] = rotation.curves[i] >= 0 ? reference[rotation.curves[i]] : rest[i];
      const Quaternion delta =
          Inverse(Normalized(start)) * Normalized({sampled[0], sampled[1], sampled[2], sampled[3]});
      sampled[0] = delta.x, sampled[1] = delta.y, sampled[2] = delta.z, sampled[3] = delta.w;
    }
    static constexpr float kIdentity[4] = {0, 0, 0, 1};
    float* q = layer + channel;
    float from[4];
    const float* source = mask[channel] ? q : (p.isAdditive ? kIdentity : rest);
    std::copy_n(source, 4, from);
    // Both ends on the same side of the sphere, or the blend would take the long way round. The length is put right
    // once, when the pose is written.
    const float dot = from[0] * sampled[0] + from[1] * sampled[1] + from[2] * sampled[2] + from[3] * sampled[3];
    const float sign = dot < 0 ? -1.f : 1.f;
    for (int i = 0; i < 4; ++i) {
      q[i] = from[i] + (sign * sampled[i] - from[i]) * weight;
      mask[channel + i] = 1;
    }
  }
}

void AnimatedPose::EndLayer(float weight) {
  Impl& p = *impl_;
  if (p.isDirect) {
    p.isDirect = false;
    if (weight >= 1) return;
    for (size_t channel = 0; channel < p.result.size(); ++channel) {
      if (p.resultMask[channel]) p.result[channel] = p.rest[channel] + (p.result[channel] - p.rest[channel]) * weight;
    }
    return;
  }
  if (weight <= 0) return;
  if (p.isAdditive) {
    for (const Impl::Target& target : p.targets) {
      const int32_t base = target.base[static_cast<int>(Group::Rotation)];
      if (base < 0 || !p.mask[base]) continue;
      Quaternion below{p.result[base], p.result[base + 1], p.result[base + 2], p.result[base + 3]};
      Quaternion delta = Normalized(Quaternion{p.layer[base], p.layer[base + 1], p.layer[base + 2], p.layer[base + 3]});
      delta = Slerp(Quaternion::Identity(), delta, weight);
      const Quaternion combined = Normalized(below) * delta;
      const float parts[] = {combined.x, combined.y, combined.z, combined.w};
      for (int i = 0; i < 4; ++i) {
        p.result[base + i] = parts[i];
        p.mask[base + i] = 0;  // Done here, not below.
        p.resultMask[base + i] = 1;
      }
    }
  }
  const size_t count = p.result.size();
  for (size_t channel = 0; channel < count; ++channel) {
    if (!p.mask[channel]) continue;
    const float value = p.layer[channel];
    p.result[channel] =
        p.isAdditive ? p.result[channel] + value * weight : p.result[channel] + (value - p.result[channel]) * weight;
    p.resultMask[channel] = 1;
  }
}

void AnimatedPose::Apply(bool onlyMoved) {
  Impl& p = *impl_;
  if (!p.hasBegun) BeginLayer(false);
  const float* r = p.result.data();
  const auto writes = [&](int32_t base) { return base >= 0 && (!onlyMoved || p.resultMask[base]); };
  for (const Impl::Target& target : p.targets) {
    Transform* transform = target.transform.Get();
    if (!transform) continue;
    if (const int32_t b = target.base[0]; writes(b)) transform->SetLocalPosition({r[b], r[b + 1], r[b + 2]});
    if (const int32_t b = target.base[1]; writes(b)) {
      transform->SetLocalRotation({r[b], r[b + 1], r[b + 2], r[b + 3]});  // Which puts its length right.
    }
    if (const int32_t b = target.base[2]; writes(b)) transform->SetLocalEulerAngles({r[b], r[b + 1], r[b + 2]});
    if (const int32_t b = target.base[3]; writes(b)) transform->SetLocalScale({r[b], r[b + 1], r[b + 2]});
  }
  p.applied.resize(p.floats.size());
  for (size_t i = 0; i < p.floats.size(); ++i) p.applied[i] = r[p.floats[i].channel];
  p.hasBegun = false;
}

bool AnimatedPose::IsAnyRendererVisible() const {
  for (const Ref<Renderer>& renderer : impl_->renderers) {
    if (renderer && renderer->IsVisible()) return true;
  }
  return false;
}

std::optional<float> AnimatedPose::FloatValue(std::string_view path, std::string_view property) const {
  const Impl& p = *impl_;
  for (size_t i = 0; i < p.floats.size() && i < p.applied.size(); ++i) {
    if (p.floats[i].path == path && p.floats[i].property == property) return p.applied[i];
  }
  return std::nullopt;
}

float AnimatedPose::ClipTime(const AnimationClip& clip, float seconds) {
  const float length = clip.Length();
  if (!(length > 0)) return 0;
  switch (clip.wrapMode) {
    case WrapMode::Loop: return seconds - std::floor(seconds / length) * length;
    case WrapMode::PingPong: {
      const float within = seconds - std::floor(seconds / (2 * length)) * 2 * length;
      return within <= length ? within : 2 * length - within;
    }
    default: return std::clamp(seconds, 0.f, length);
  }
}

}  // namespace Engine
