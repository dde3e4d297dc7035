#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>

#include "entity/data/actor_anim_setting_item.h"
#include "entity/data/com_type.h"
#include "entity/data/particle_data.h"
#include "entity/data/record_fields.h"
#include "entity/data/record_pool.h"
#include "foundation/packs/string_table.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"

namespace Quorvel {

/// The values that the records of one blob share.
struct ValuePools {
  std::vector<uint8_t> bytePool;
  std::vector<int16_t> shortPool;
  std::vector<int32_t> intPool;
  std::vector<float> floatPool;
  std::vector<Vector2> float2Pool;
  std::vector<Vector3> float3Pool;
  std::vector<Vector4> float4Pool;
  std::vector<Color> colorPool;
  std::vector<FontItem> fontPool;
  std::vector<AnimationCurve> animationCurvePool;
  std::vector<Gradient> gradientPool;
};

/// The components of one node, in the order in which they are made and called.
struct ComBlockItem {
  struct ComItem {
    ComType poolType;
    bool isEnabled;
    int32_t poolIndex;  ///< Negative: no record.
  };

  /// The blob's, in `RGUIData::comItemPool`: all blocks' items lie in one run, in the order of the blocks, wherever
  /// the heap had room when the blob was read.
  std::span<const ComItem> comItems;
  /// Of the mirror kinds that the block begins with.
  int componentGroupId = 0;
};

/// One template. Its nodes are in pre-order, and a node's index is its link id.
struct NodeTreeItem {
  struct Node {
    uint16_t createFlags;
    int16_t parent;
    int32_t nameStrId;
    int32_t comblockId;
  };

  std::string_view abName;
  std::string_view assetName;
  std::vector<Node> nodes;
};

/// One entity data blob: the templates of one or more bundles. Read once and then only looked at. Every index in it has
/// been checked. It is shared by the blob index and by all that was built from it.
class RGUIData : public ValuePools {
 public:
  enum class SerializeID {
    StringPool,
    ValuePool,
    VectorPool,
    ColorPool,
    FontDataPool,
    AnimationCurvePool,
    GradientPool,
    ParticleSystemPool,
    MeshParticleRendererPool,
    ActorAnimControllerSettingDataPool,
    ComDataPool,
    ComBlockPool,
    NodeTrees,
    Max,
  };

  struct TreeName {
    std::string_view abName;
    std::string_view assetName;

    auto operator<=>(const TreeName&) const = default;
  };

  /// The most levels that a stored tree may have.
  static constexpr int kMaxTreeDepth = 255;

  /// Refuses a blob that is cut short or holds an index that leads nowhere. Bytes left over in a section are only
  /// logged, and the records of kinds that nobody has registered are stepped over.
  static Result<std::shared_ptr<const RGUIData>> ReadDataInBuffer(int rguiDataId, ByteSpan blob);

  /// Empty for an id outside the pool.
  std::string_view GetString(int index) const { return strings.Get(index); }
  /// Null if the blob has no records of the kind. A kind that shares the pool of another gets that pool.
  const IRGUIComDataPool* GetPool(ComType kind) const;
  /// Names are compared exactly: two templates whose names differ only in case are two templates.
  const NodeTreeItem* TryGetNodeTreeItem(std::string_view abName, std::string_view assetName) const;

  int rguiDataId = -1;
  StringTable strings;
  std::array<std::unique_ptr<IRGUIComDataPool>, kComTypeCount> comDataPools;
  std::vector<ComBlockItem> comBlockPool;
  /// The items of every block, which the blocks' spans share.
  std::vector<ComBlockItem::ComItem> comItemPool;
  /// The actor animation controller settings, by setting id.
  std::vector<ActorAnimSettingItem> actorAnimControllerSettings;
  std::vector<NodeTreeItem> nodeTrees;
  /// The settings of the particle systems of the blob's nodes.
  ParticleSystemData particleSystemData;
  /// The settings of the mesh particle renderers of the blob's nodes.
  MeshParticleData meshParticleRendererData;
  /// Bundle and asset name to an index into `nodeTrees`.
  std::map<TreeName, size_t> nodeTreeDic;
};

/// A template together with the blob that keeps it alive.
struct NodeTree {
  std::shared_ptr<const RGUIData> data;
  const NodeTreeItem* item = nullptr;

  explicit operator bool() const { return item != nullptr; }
};

}  // namespace Quorvel
