#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "entity/data/com_type.h"
#include "entity/data/record_pool.h"
#include "platform/objects/object.h"

namespace Quorvel {

class RGUICom;

/// The record of a kind that stores nothing and has no classic form.
struct NoRecord {};

/// The record of a kind that stores nothing, whose classic form a higher layer gives through `toClassic`. `Com` only
/// tells the kinds apart.
template <class Com>
struct ClassicFormOnly {
  static inline void (*toClassic)(ClassicNode& node) = nullptr;
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(node);
  }
};

/// An asset that a component asks for once its object is made: its string id and the type asked for.
struct AttachAsset {
  int32_t guidStrId = 0;
  const Type* type = nullptr;
};

/// All that the runtime and the packer know of one kind.
struct ComKind {
  std::unique_ptr<RGUICom> (*createCom)() = nullptr;
  std::unique_ptr<IRGUIComDataPool> (*createPool)() = nullptr;
  /// False if blobs hold no records of the kind, or none that is read.
  bool isStored = false;
  /// Empty for the usual name.
  std::string_view poolName;
  /// The kind whose pool holds this kind's records, when they share one; Max for a pool of its own.
  ComType recordKind = ComType::Max;
  /// The component of the scene object that the kind mirrors, if it does.
  const Type* engineType = nullptr;
  const Type* comClass = nullptr;
  /// The class has layout steps of its own (`OnCalcLayout` or `OnControlLayout`). The layout passes skip a node none of
  /// whose components has any, without reaching each component for a step that does nothing.
  bool takesLayout = false;
  /// The class has a link step of its own (`OnLinkInNodeTree`).
  bool links = false;
  /// The class has its own awake, enable, disable or destroy hook. A block none of whose components has any is woken,
  /// enabled and disabled without reaching each component, whose hooks would do nothing and whose state nobody reads.
  bool hasLifeHooks = false;
  /// Appends the assets that a stored record will ask for, so that they can be loaded ahead; null for kinds that ask
  /// for none. Given by a record with `void ListAttachAssets(std::vector<AttachAsset>&) const`.
  void (*listAttachAssets)(const IRGUIComDataPool& pool, int index, std::vector<AttachAsset>& assets) = nullptr;
};

/// The table of component kinds. Each layer adds its own, one line for each, before any blob is read or packed:
///
///     ComKinds::Add<RGUIImage, ImageItem>(ComType::Image);
///
/// The table lasts for the process, and adding a kind again replaces it.
class ComKinds {
 public:
  template <class Com, class Record = NoRecord>
  static void Add(ComType kind) {
    Set(kind, Make<Com, Record>(nullptr));
  }

  /// A second kind for the component of `recordKind`, whose records lie in the pool of `recordKind`.
  template <class Com, class Record>
  static void AddSharingRecords(ComType kind, ComType recordKind) {
    ComKind description = Make<Com, Record>(nullptr);
    description.recordKind = recordKind;
    Set(kind, description);
  }

  /// A kind that stands for the scene object's component of class Mirrored.
  template <class Com, class Mirrored, class Record = NoRecord>
  static void AddMirror(ComType kind) {
    Set(kind, Make<Com, Record>(&Mirrored::kType));
  }

  static void Set(ComType kind, const ComKind& description);
  /// Null for a kind that nobody has added.
  static const ComKind* Find(ComType kind);
  /// The kind whose pool holds the records of `kind`: mostly `kind` itself.
  static ComType RecordKindOf(ComType kind);
  /// The component group of all mirror kinds that have been added.
  static int MirroredGroup();

 private:
  template <class Com, class Record>
  static ComKind Make(const Type* engineType) {
    using Inherited = void (RGUICom::*)();
    ComKind kind{.isStored = StoredRecord<Record>,
                 .engineType = engineType,
                 .comClass = &Com::kType,
                 .takesLayout = !std::is_same_v<decltype(&Com::OnCalcLayout), Inherited> ||
                                !std::is_same_v<decltype(&Com::OnControlLayout), Inherited>,
                 .links = !std::is_same_v<decltype(&Com::OnLinkInNodeTree), Inherited>,
                 .hasLifeHooks = !std::is_same_v<decltype(&Com::OnAwakeInNodeTree), Inherited> ||
                                 !std::is_same_v<decltype(&Com::OnEnableInNodeTree), Inherited> ||
                                 !std::is_same_v<decltype(&Com::OnDisableInNodeTree), Inherited> ||
                                 !std::is_same_v<decltype(&Com::OnDestroyInNodeTree), Inherited>};
    kind.createCom = []() -> std::unique_ptr<RGUICom> { return std::make_unique<Com>(); };
    kind.createPool = []() -> std::unique_ptr<IRGUIComDataPool> { return std::make_unique<RGUIComDataPool<Record>>(); };
    if constexpr (requires { Record::kPoolName; }) kind.poolName = Record::kPoolName;
    if constexpr (requires(const Record& record, std::vector<AttachAsset>& assets) {
                    record.ListAttachAssets(assets);
                  }) {
      kind.listAttachAssets = [](const IRGUIComDataPool& pool, int index, std::vector<AttachAsset>& assets) {
        RGUIComDataPool<Record>::GetItem(&pool, index).ListAttachAssets(assets);
      };
    }
    return kind;
  }
};

/// Adds the kinds of the entity runtime itself.
void RegisterEntityKinds();

}  // namespace Quorvel
