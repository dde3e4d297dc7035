/*
 * Lists the keys of each mesh-particle struct once and runs different visitors over those lists.
 * MeshParticleKeyReader sets the one key whose id it was given, SourceKeys goes by name through a
 * RecordFields, and WrittenKeys stores every value in a sink and collects id and index pairs.
 * Visitors take the settings by reference, so a list can serve both reading and writing.
 * WriteMeshParticleRecord then joins the main struct and the modules into one record.
 */
#include "scene_components/effects/mesh_particle_keys.h"

#include <vector>

#include "platform/assets/fields/math_fields.h"
#include "platform/math/scalar.h"
#include "scene_components/effects/particle_keys.h"

namespace Quorvel {

using namespace Particle;
using Kind = ParticleValueKind;

// ---- The lists -----------------------------------------------------------------------------------------------------

void VisitMainKeys(MeshParticleState& p, MeshParticleKeyVisitor& k) {
  // The id is what packed data is matched by and the name is what the source form uses, so
  // changing either breaks the data that holds it. Ids need only be unique within one struct; each
  // list starts again at 0.
  k.ColorValue(0, "color", p.color);
  k.Float3(1, "startLocalPos", p.startLocalPos);
  k.Float3(2, "startLocalEuler", p.startLocalEuler);
  k.Float3(3, "startLocalScale", p.startLocalScale);
  k.Flag(4, "isLocal", p.isLocal);
  k.Flag(5, "isLoop", p.isLoop);
  k.Flag(6, "enableFollowScale", p.enableFollowScale);
  k.Float(7, "duration", p.duration);
  k.Float(8, "startTime", p.startTime);
  k.Float(9, "startDelay", p.startDelay);
  k.Flag(10, "enableBillBoard", p.enableBillBoard);
  k.Float(11, "simulationSpeed", p.simulationSpeed);
  k.Flag(12, "forceInvisiblesUpdate", p.forceInvisiblesUpdate);
}

void VisitKeys(ColorGradient& m, MeshParticleKeyVisitor& k) {
  // `enable` is in none of the module lists: the source form handles it in DescribeModule, and the
  // packed form keeps it in the record's mask.
  k.Enum(0, "type", m.type);
  k.GradientValue(1, "gradient", m.gradient);
}

void VisitKeys(Move& m, MeshParticleKeyVisitor& k) {
  // Enum passes through the visitor's Byte, so the reader, the source form and the writer need no
  // case of their own for enumerations.
  k.Enum(0, "type", m.type);
  k.Float3(1, "moveDistance", m.moveDistance);
  k.Float3(2, "moveAxesPow", m.moveAxesPow);
  k.Float2(3, "moveSquareDistance", m.moveSquareDistance);
  k.Enum(4, "squareMoveDir", m.squareMoveDir);
  k.Curve(5, "curveX", m.curveX);
  k.Curve(6, "curveY", m.curveY);
  k.Curve(7, "curveZ", m.curveZ);
  k.Float3(8, "curveDisScale", m.curveDisScale);
}

void VisitKeys(Rotation& m, MeshParticleKeyVisitor& k) {
  k.Enum(0, "type", m.type);
  k.Float3(1, "axesVelocity", m.axesVelocity);
  k.Float3(2, "axesVelocityPow", m.axesVelocityPow);
  k.Curve(3, "curveX", m.curveX);
  k.Curve(4, "curveY", m.curveY);
  k.Curve(5, "curveZ", m.curveZ);
  k.Float3(6, "curveScale", m.curveScale);
}

void VisitKeys(Scale& m, MeshParticleKeyVisitor& k) {
  k.Enum(0, "type", m.type);
  k.Float3(1, "scaleTarget", m.scaleTarget);
  // Four components here, while the other scale vectors have three; the reader and the writer must
  // both use Float4 for this key.
  k.Float4(2, "scaleAxesPow", m.scaleAxesPow);
  k.Float3(3, "scaleAxesOffset", m.scaleAxesOffset);
  k.Flag(4, "enableFollowCurveX", m.enableFollowCurveX);
  k.Curve(5, "curveX", m.curveX);
  k.Curve(6, "curveY", m.curveY);
  k.Curve(7, "curveZ", m.curveZ);
  k.Float3(8, "curveScale", m.curveScale);
}

void VisitKeys(UVAnimation& m, MeshParticleKeyVisitor& k) {
  // Stored as two floats, each cut to a whole number.
  Vector2 tiles{static_cast<float>(m.tiles.x), static_cast<float>(m.tiles.y)};
  // The visitor works on a float copy, so the result has to be copied back. A stored (4.0, 2.0)
  // gives tiles of 4 and 2; when the reader is after another key, the copy returns unchanged and
  // so do the tiles.
  k.Float2(0, "tiles", tiles);
  m.tiles = {Engine::Math::ToInt(tiles.x), Engine::Math::ToInt(tiles.y)};
  k.Curve(1, "lifeCurve", m.lifeCurve);
  k.Int(2, "count", m.count);
  k.Float(3, "cycles", m.cycles);
}

void VisitKeys(UV0ZWAnimation& m, MeshParticleKeyVisitor& k) {
  k.Curve(0, "uvZCurve", m.uvZCurve);
  k.Curve(1, "uvWCurve", m.uvWCurve);
}

// ---- Reading -------------------------------------------------------------------------------------------------------

void MeshParticleKeyReader::Flag(uint8_t id, std::string_view, bool& value) {
  uint8_t stored = 0;
  // Stored 1 gives true, and 0 or 2 gives false. If the id differs or the value cannot be read,
  // the setting keeps what it had.
  if (id == id_ && values_.Number(Kind::Byte, index_, stored)) value = stored == 1;
}
void MeshParticleKeyReader::Byte(uint8_t id, std::string_view, uint8_t& value) {
  // On another id the value must stay untouched, because Enum casts it back into the setting
  // whatever happened here.
  if (id == id_) values_.Number(Kind::Byte, index_, value);
}
void MeshParticleKeyReader::Int(uint8_t id, std::string_view, int32_t& value) {
  if (id == id_) values_.Number(Kind::Int32, index_, value);
}
void MeshParticleKeyReader::Float(uint8_t id, std::string_view, float& value) {
  // The kind tells the value reader which sort of number the index refers to, so it must match
  // what the writer stored for this key: Float here, Int32 for Int, and Byte for Byte and Flag.
  if (id == id_) values_.Number(Kind::Float, index_, value);
}
void MeshParticleKeyReader::Float2(uint8_t id, std::string_view, Vector2& value) {
  if (id == id_) values_.Vector(index_, value);
}
void MeshParticleKeyReader::Float3(uint8_t id, std::string_view, Vector3& value) {
  if (id == id_) values_.Vector(index_, value);
}
void MeshParticleKeyReader::Float4(uint8_t id, std::string_view, Vector4& value) {
  if (id == id_) values_.Vector(index_, value);
}
void MeshParticleKeyReader::ColorValue(uint8_t id, std::string_view, Color& value) {
  if (id == id_) values_.ColorAt(index_, value);
}
void MeshParticleKeyReader::Curve(uint8_t id, std::string_view, std::optional<AnimationCurve>& value) {
  AnimationCurve curve;
  // Read into a local first, so a failed read neither clears an earlier curve nor turns an absent
  // one into an empty one.
  if (id == id_ && values_.CurveAt(index_, curve)) value = std::move(curve);
}
void MeshParticleKeyReader::GradientValue(uint8_t id, std::string_view, std::optional<Gradient>& value) {
  Gradient gradient;
  // Handled as in Curve: the optional is filled only after a successful read.
  if (id == id_ && values_.GradientAt(index_, gradient)) value = std::move(gradient);
}

namespace {

// ---- The source form -----------------------------------------------------------------------------------------------

/// Each key as a field of the same name. A curve or a gradient that the source leaves out stays absent.
class SourceKeys final : public MeshParticleKeyVisitor {
 public:
  // Keeps a reference, so the RecordFields must outlive this visitor; both users make it on the
  // stack for a single pass.
  explicit SourceKeys(RecordFields& f) : f_(f) {}

  void Flag(uint8_t, std::string_view name, bool& value) override { f_.Field(name, value); }
  void Byte(uint8_t, std::string_view name, uint8_t& value) override { f_.Field(name, value); }
  void Int(uint8_t, std::string_view name, int32_t& value) override { f_.Field(name, value); }
  void Float(uint8_t, std::string_view name, float& value) override { f_.Field(name, value); }
  void Float2(uint8_t, std::string_view name, Vector2& value) override { f_.Field(name, value); }
  void Float3(uint8_t, std::string_view name, Vector3& value) override { f_.Field(name, value); }
  void Float4(uint8_t, std::string_view name, Vector4& value) override { f_.Field(name, value); }
  void ColorValue(uint8_t, std::string_view name, Color& value) override { f_.Field(name, value); }
  void Curve(uint8_t, std::string_view name, std::optional<AnimationCurve>& value) override {
    // Starts from the curve already there, or an empty one, because Field needs a real object to
    // work on.
    AnimationCurve curve = value.value_or(AnimationCurve{});
    f_.Field(name, curve);
    // No keys means no curve: the optional is not assigned, so an absent curve stays absent and
    // one that was there is kept.
    if (!curve.keys.empty()) value = std::move(curve);
  }
  void GradientValue(uint8_t, std::string_view name, std::optional<Gradient>& value) override {
    Gradient gradient = value.value_or(Gradient{});
    f_.Field(name, gradient);
    // One kind of key is enough: a gradient with alpha keys and no colour keys still counts as
    // present.
    if (!gradient.colorKeys.empty() || !gradient.alphaKeys.empty()) value = std::move(gradient);
  }

 private:
  RecordFields& f_;
};

template <class Module>
void DescribeModule(RecordFields& f, std::string_view name, std::unique_ptr<Module>& module) {
  f.Record(name, [&] {
    // The module is made inside the record's callback, so a module whose callback does not run
    // stays null and is later not written. A new one starts enabled, before its "enable" field is
    // visited; one that exists keeps its own setting.
    if (!module) {
      module = std::make_unique<Module>();
      module->enable = true;
    }
    f.Field("enable", module->enable);
    SourceKeys keys(f);
    VisitKeys(*module, keys);
  });
}

// ---- Writing -------------------------------------------------------------------------------------------------------

/// Every key with its value; an absent curve or gradient is left out.
class WrittenKeys final : public MeshParticleKeyVisitor {
 public:
  explicit WrittenKeys(ParticleValueSink& values) : values_(values) {}

  // In the order visited, which is the order of the key list; AddStruct receives them as they
  // stand.
  std::vector<KeyedStructWriter::Pair> pairs;

  // Writes exactly 1 for true, the only byte that the reader's Flag takes as true.
  void Flag(uint8_t id, std::string_view, bool& value) override { Add(id, values_.Byte(value ? 1 : 0)); }
  void Byte(uint8_t id, std::string_view, uint8_t& value) override { Add(id, values_.Byte(value)); }
  void Int(uint8_t id, std::string_view, int32_t& value) override { Add(id, values_.Int(value)); }
  void Float(uint8_t id, std::string_view, float& value) override { Add(id, values_.Float(value)); }
  void Float2(uint8_t id, std::string_view, Vector2& value) override { Add(id, values_.Float2(value)); }
  void Float3(uint8_t id, std::string_view, Vector3& value) override { Add(id, values_.Float3(value)); }
  void Float4(uint8_t id, std::string_view, Vector4& value) override { Add(id, values_.Float4(value)); }
  void ColorValue(uint8_t id, std::string_view, Color& value) override { Add(id, values_.ColorValue(value)); }
  void Curve(uint8_t id, std::string_view, std::optional<AnimationCurve>& value) override {
    // With no pair for this id, a reader is never asked to set the key, and the curve stays absent
    // there too.
    if (value) Add(id, values_.Curve(*value));
  }
  void GradientValue(uint8_t id, std::string_view, std::optional<Gradient>& value) override {
    if (value) Add(id, values_.GradientValue(*value));
  }

 private:
  // The index is where the sink put the value, not the value itself; the reader follows it back.
  void Add(uint8_t id, int32_t index) { pairs.push_back({id, index}); }

  ParticleValueSink& values_;
};

}  // namespace

void DescribeMeshParticleSource(RecordFields& f, MeshParticleState& source) {
  // The main settings lie directly in the record `f`, while each module below opens a record of
  // its own.
  SourceKeys keys(f);
  VisitMainKeys(source, keys);
  MeshParticleModules& m = source.modules;
  DescribeModule(f, "colorGradient", m.vertColor);
  DescribeModule(f, "move", m.moveParticles);
  DescribeModule(f, "rotation", m.rotationParticles);
  DescribeModule(f, "scale", m.scaleParticles);
  DescribeModule(f, "uvAnimation", m.uvAnimation);
  DescribeModule(f, "uv0ZWAnimation", m.uv0ZWAnimation);
}

int32_t WriteMeshParticleRecord(ParticleValueSink& values, MeshParticleState& source) {
  KeyedStructWriter& section = values.MeshParticleSection();
  std::vector<int32_t> structs;
  int32_t mask = 0;
  // Each struct gets fresh WrittenKeys, since ids repeat between structs and pairs left from an
  // earlier one would mix in.
  const auto add = [&](MeshParticleStructType type, auto write) {
    WrittenKeys keys(values);
    write(keys);
    structs.push_back(section.AddStruct(static_cast<uint8_t>(type), keys.pairs));
  };
  // The main struct is always written, comes first, and sets no bit in the mask.
  add(MeshParticleStructType::MainModule, [&](WrittenKeys& keys) { VisitMainKeys(source, keys); });
  const auto module = [&]<class Module>(MeshParticleStructType type, const std::unique_ptr<Module>& present) {
    // An absent module adds neither a struct nor a bit.
    if (!present) return;
    // The bit follows `enable`, while the struct is written either way, so the settings of a
    // module that is off are kept. With the colour gradient on and the move module off, the record
    // has three structs, main included, and one bit set. A type of value 3 would set 1 << 3 = 8.
    if (present->enable) mask |= 1 << static_cast<int>(type);
    add(type, [&](WrittenKeys& keys) { VisitKeys(*present, keys); });
  };
  const MeshParticleModules& m = source.modules;
  module(MeshParticleStructType::ColorGradientModule, m.vertColor);
  module(MeshParticleStructType::MoveModule, m.moveParticles);
  module(MeshParticleStructType::RotationModule, m.rotationParticles);
  module(MeshParticleStructType::ScaleModule, m.scaleParticles);
  module(MeshParticleStructType::UVAnimationModule, m.uvAnimation);
  module(MeshParticleStructType::UV0ZWAnimationModule, m.uv0ZWAnimation);
  // The list holds one to seven struct indices, main first and then the modules present, in the
  // order of the calls above.
  return section.AddRecord(mask, structs);
}

}  // namespace Quorvel
