#pragma once

#include <string_view>
#include <variant>

#include "platform/assets/fields/fields.h"

namespace Engine {
struct AnimationCurve;
struct Gradient;
}  // namespace Engine

namespace Quorvel {

class RecordFields;

/// The index of another node of the same stored tree. RGUICom::Linked resolves it.
using LinkId = int32_t;
inline constexpr LinkId kNoLink = -1;

/// An asset by the names that the pools know it by. Both are empty for none.
struct AssetNames {
  std::string_view bundle;
  std::string_view asset;
};

/// The settings of a text, shared by all texts of a blob that have the same.
struct FontItem {
  std::string_view fontName;
  int16_t fontSize = 14;
  uint8_t fontStyle = 0;  ///< A FontStyle.
  bool bestFit = false;
  int16_t minSize = 10;
  int16_t maxSize = 40;
  uint8_t alignment = 0;  ///< A TextAnchor.
  bool alignByGeometry = false;
  bool richText = true;
  uint8_t horizontalOverflow = 0;  ///< A HorizontalWrapMode.
  uint8_t verticalOverflow = 0;    ///< A VerticalWrapMode.
  float lineSpacing = 1;

  void Describe(RecordFields& f);
};

/// Visits the fields of a component's record. One Describe drives the blob reader, the packer's writer and the JSON
/// source form; the member initialisers are what a source may leave out:
///
///     struct FadeItem {
///       Color target = Color::White();
///       LinkId graphic = kNoLink;
///       void Describe(RecordFields& f) {
///         f.ColorId("target", target);
///         f.Link("graphic", graphic);
///       }
///     };
///
/// A record holds values, not ids: ids into the blob's pools are checked and resolved once, when the blob is read.
/// Views and pointers lead into the blob, which lives as long as any component that was read from it.
/// A template argument is the type of the number in the blob.
class RecordFields {
 public:
  /// Stored in place at its own width: a bool, a number, a vector, a colour.
  template <class T>
  void Field(std::string_view name, T& value) {
    plain_.Field(name, value);
  }

  /// A number that the record holds in another type than the blob does.
  template <class Stored, class T>
  void As(std::string_view name, T& value) {
    auto stored = static_cast<Stored>(value);
    plain_.Field(name, stored);
    value = static_cast<T>(stored);
  }

  /// `names` are those of the values 0, 1, 2... Any other value refuses the blob.
  template <class Stored = uint8_t, class T>
  void Enum(std::string_view name, T& value, std::initializer_list<std::string_view> names) {
    auto stored = static_cast<Stored>(value);
    plain_.Enum(name, stored, names);
    value = static_cast<T>(stored);
  }

  /// Like Enum, but a blob may hold values without a name, which the component must cope with.
  template <class Stored = uint8_t, class T>
  void OpenEnum(std::string_view name, T& value, std::initializer_list<std::string_view> names) {
    IsSource() ? Enum<Stored>(name, value, names) : As<Stored>(name, value);
  }

  void StringId(std::string_view name, std::string_view& value) { VisitPooled(name, &value, sizeof(int32_t)); }
  void FontId(std::string_view name, FontItem& value) { VisitPooled(name, &value, sizeof(int16_t)); }

  template <class Id = uint16_t>
  void ColorId(std::string_view name, Color& value) {
    VisitPooled(name, &value, sizeof(Id));
  }

  /// A Vector2, Vector3, Vector4 or Quaternion.
  template <class Id = uint16_t, class T>
  void VectorId(std::string_view name, T& value) {
    VisitPooled(name, &value, sizeof(Id));
  }

  /// Never null in a record that was read from a blob.
  template <class Id = uint16_t>
  void CurveId(std::string_view name, const AnimationCurve*& value) {
    VisitPooled(name, &value, sizeof(Id));
  }
  template <class Id = uint16_t>
  void GradientId(std::string_view name, const Gradient*& value) {
    VisitPooled(name, &value, sizeof(Id));
  }

  /// In the source, a node path. A 16-bit id of all ones is kNoLink, signed or not.
  template <class Id = int16_t>
  void Link(std::string_view name, LinkId& value) {
    VisitNamed(name, Table::Nodes, value, sizeof(Id));
  }
  template <class Count = uint8_t, class Id = int16_t>
  void Links(std::string_view name, std::vector<LinkId>& values) {
    Array<Count>(name, values, [this](LinkId& value) { Link<Id>({}, value); });
  }

  /// Two string ids, bundle then asset. In the source, the asset's file name.
  void Asset(std::string_view name, AssetNames& value) { VisitAsset(name, value); }
  /// An id for WebGLDatabase::GuidToPath. In the source, the asset's file name.
  void AssetId(std::string_view name, int32_t& value) { VisitNamed(name, Table::Assets, value, sizeof(int32_t)); }
  /// A position in the material table, 0 for none. In the source, the material's file name.
  template <class Id>
  void MaterialId(std::string_view name, int32_t& value) {
    VisitNamed(name, Table::Materials, value, sizeof(Id));
  }
  /// An id in the start-up StringPool. In the source, the text.
  void GlobalStringId(std::string_view name, int32_t& value) {
    VisitNamed(name, Table::Strings, value, sizeof(int32_t));
  }
  /// A setting of the blob's actor animation controllers. In the source, the setting itself: a list of
  /// {"clip": stand-by clip, "full": full clip, "length": seconds}.
  void ActorAnimSettingId(std::string_view name, int32_t& value) {
    VisitNamed(name, Table::ActorAnimSettings, value, sizeof(uint16_t));
  }

  /// A count, then the items. `describeItem` visits one field or Record, with an empty name.
  template <class Count, class T, class DescribeItem>
  void Array(std::string_view name, std::vector<T>& values, DescribeItem&& describeItem) {
    plain_.Array<Count>(name, values, describeItem);
  }

  /// Fields that the source groups in one JSON object. The blob has no trace of the grouping.
  template <class DescribeInside>
  void Record(std::string_view name, DescribeInside&& describe) {
    plain_.Record(name, describe);
  }

  /// True while the JSON form is read, for the rare record whose stored layout would be awkward to write by hand.
  virtual bool IsSource() const { return false; }
  /// Refuses the record, and with it the blob or the source file.
  void Fail(std::string_view reason) { plain_.Fail(reason); }

 protected:
  using Pooled = std::variant<std::string_view*, FontItem*, Color*, Vector2*, Vector3*, Vector4*, Quaternion*,
                              const AnimationCurve**, const Gradient**>;
  /// What a number that the source gives by name counts in.
  enum class Table { Nodes, Assets, Materials, Strings, ActorAnimSettings };

  explicit RecordFields(Fields& plain) : plain_(plain) {}
  ~RecordFields() = default;

  virtual void VisitPooled(std::string_view name, Pooled value, size_t idSize) = 0;
  virtual void VisitNamed(std::string_view name, Table table, int32_t& value, size_t idSize) = 0;
  virtual void VisitAsset(std::string_view name, AssetNames& value) {
    StringId(name, value.bundle);
    StringId(name, value.asset);
  }

  Fields& plain_;
};

}  // namespace Quorvel
