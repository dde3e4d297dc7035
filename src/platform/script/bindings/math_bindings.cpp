/*
 * Registers the value types that scripts calculate with. BindMath runs four binders over the same
 * module. The vectors and Color build on shared templates: BindTuple lays down arithmetic,
 * comparison and text, BindVector adds length, distance and the like, and each caller then chains
 * on its constructor and remaining fields. Operators are registered under Lua's metamethod names,
 * so scripts use them as ordinary operators.
 */
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/script/bindings/core_bindings.h"

namespace Engine {
namespace {

using Maybe = std::optional<float>;

/// What vectors and colours share.
template <class V, int kSize>
ScriptClass<V> BindTuple(ScriptModule& engine, std::string_view name) {
  // bit_cast reads the value as kSize floats, so V must be trivially copyable and exactly that
  // many floats in size, or this does not compile. A Vector2 of 0.5 and 1.5 prints as "(0.5,
  // 1.5)". __mul has two forms because the number may stand on either side, as in v * 2 or 2 * v.
  // __eq goes through Near, so that function decides what a script's == accepts.
  return engine.Class<V>(name)
      .NeverShared()
      .Function("Lerp", [](V from, V to, float t) { return Lerp(from, to, t); })
      .Operator("__add", [](V a, V b) { return a + b; })
      .Operator("__sub", [](V a, V b) { return a - b; })
      .Operator(
          "__mul", [](V v, float s) { return v * s; }, [](float s, V v) { return v * s; })
      .Operator("__div", [](V v, float s) { return v / s; })
      .Operator("__eq", [](V a, V b) { return Near(a, b); })
      .Operator("__tostring",
                [](V v) { return fmt::format("({})", fmt::join(std::bit_cast<std::array<float, kSize>>(v), ", ")); });
}

template <class V>
ScriptClass<V> BindVector(ScriptModule& engine, std::string_view name) {
  // Registers x and y alone, the fields that all three vector types share; the callers add z and
  // w. Lua hands a unary operator its operand twice, so the __unm lambda takes a second argument
  // and ignores it.
  return BindTuple<V, kAxisCount<V>>(engine, name)
      .Field("x", &V::x)
      .Field("y", &V::y)
      .StaticProperty("zero", &V::Zero)
      .StaticProperty("one", &V::One)
      .Property("length", &Length<V>)
      .Property("squaredLength", &SquaredLength<V>)
      .Property("normalized", &Normalized<V>)
      .Function("Distance", &Distance<V>)
      .Function("MoveTowards", &MoveTowards<V>)
      .Function("Dot", [](V a, V b) { return Dot(a, b); })
      .Function("Scale", [](V a, V b) { return Scale(a, b); })
      .Operator("__unm", [](V v, V /*again*/) { return -v; });
}

void BindVectors(ScriptModule& engine) {
  // Missing numbers become 0: passing just 3 gives (3, 0), and passing nothing gives (0, 0).
  BindVector<Vector2>(engine, "Vector2").Constructor([](Maybe x, Maybe y) {
    return Vector2{x.value_or(0), y.value_or(0)};
  });
  // Cross, Angle and the three named directions are chained on here and not in BindVector, so the
  // other two vector types do not get them.
  BindVector<Vector3>(engine, "Vector3")
      .Constructor([](Maybe x, Maybe y, Maybe z) {
        return Vector3{x.value_or(0), y.value_or(0), z.value_or(0)};
      })
      .Field("z", &Vector3::z)
      .StaticProperty("right", &Vector3::Right)
      .StaticProperty("up", &Vector3::Up)
      .StaticProperty("forward", &Vector3::Forward)
      .Function("Cross", &Cross)
      .Function("Angle", [](Vector3 a, Vector3 b) { return Angle(a, b); });
  // Unlike the two constructors above, this one takes plain floats and fills in nothing for a
  // missing one.
  BindVector<Vector4>(engine, "Vector4")
      .Constructor([](float x, float y, float z, float w) {
        return Vector4{x, y, z, w};
      })
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w);
}

void BindQuaternion(ScriptModule& engine) {
  // Does not build on BindTuple, so a quaternion gets no sum, scaling or text form here. Its
  // fields are the raw components, not angles; those come from eulerAngles. Euler accepts three
  // numbers or one Vector3. The right operand picks the form of __mul: another quaternion gives
  // the combined rotation, a vector comes back rotated.
  engine.Class<Quaternion>("Quaternion")
      .NeverShared()
      .Constructor([](float x, float y, float z, float w) {
        return Quaternion{x, y, z, w};
      })
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .StaticProperty("identity", &Quaternion::Identity)
      .Property("eulerAngles", &Quaternion::EulerAngles)
      .Function(
          "Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); },
          [](Vector3 degrees) { return Quaternion::Euler(degrees); })
      .Function("AngleAxis", &Quaternion::AngleAxis)
      .Function("LookRotation",
                [](Vector3 forward, std::optional<Vector3> up) {
                  // Without an up vector, Vector3::Up() is used.
                  return Quaternion::LookRotation(forward, up.value_or(Vector3::Up()));
                })
      .Function("Inverse", [](Quaternion q) { return Inverse(q); })
      .Function("Slerp", [](Quaternion from, Quaternion to, float t) { return Slerp(from, to, t); })
      .Function("RotateTowards", &RotateTowards)
      .Operator(
          "__mul", [](Quaternion a, Quaternion b) { return a * b; }, [](Quaternion q, Vector3 v) { return q * v; })
      .Operator("__eq", [](Quaternion a, Quaternion b) { return Near(a, b); });
}

void BindColor(ScriptModule& engine) {
  BindTuple<Color, 4>(engine, "Color")
      .Constructor([](float r, float g, float b, Maybe a) {
        // Only alpha may be left out and then counts as 1, so 1, 0, 0 gives an opaque red.
        return Color{r, g, b, a.value_or(1)};
      })
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .StaticProperty("white", &Color::White)
      .StaticProperty("black", &Color::Black)
      .StaticProperty("clear", &Color::Clear)
      .StaticProperty("red", &Color::Red)
      .StaticProperty("green", &Color::Green)
      .StaticProperty("blue", &Color::Blue);
}

void BindShapes(ScriptModule& engine) {
  engine.Class<Rect>("Rect")
      .NeverShared()
      .Constructor([](float x, float y, float width, float height) {
        return Rect{x, y, width, height};
      })
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height)
      .Property("size", &Rect::Size)
      .Property("center", &Rect::Center)
      .Method("Contains", &Rect::Contains)
      .Method("Overlaps", &Rect::Overlaps);
  // Built through CenterSize, though the fields registered are center and extents; size has a
  // getter alone.
  engine.Class<Bounds>("Bounds")
      .NeverShared()
      .Constructor(&Bounds::CenterSize)
      .Field("center", &Bounds::center)
      .Field("extents", &Bounds::extents)
      .Property("size", &Bounds::Size)
      .Method("Contains", &Bounds::Contains)
      .Method("Intersects", &Bounds::Intersects);
  engine.Class<Ray>("Ray")
      .NeverShared()
      .Constructor([](Vector3 origin, Vector3 direction) {
        // A script may pass a direction of another length than 1; (0, 0, 5) is stored as (0, 0,
        // 1).
        return Ray{origin, Normalized(direction)};
      })
      .Field("origin", &Ray::origin)
      .Field("direction", &Ray::direction)
      .Method("PointAt", &Ray::PointAt);
}

}  // namespace

void BindMath(ScriptModule& engine) {
  BindVectors(engine);
  BindQuaternion(engine);
  BindColor(engine);
  BindShapes(engine);
}

}  // namespace Engine
