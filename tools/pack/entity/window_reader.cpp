/*
 * Reads a template's JSON into a WindowSource in two passes. AddNode first lists the tree in
 * pre-order, with sources_ and window_.nodes in step, so an index means the same node in both.
 * ReadComponents then goes through the list, has the records describe themselves to a
 * SourceFields, which fetches their values from the JSON, and adds components that the written
 * ones need. Links become node indexes by walking the finished list. Texts, curves and gradients
 * are kept in the window, because the records hold views and pointers to them.
 */
#include "tools/pack/entity/window_reader.h"

#include <algorithm>

#include "entity/data/com_kinds.h"
#include "entity/data/rgui_core.h"
#include "entity/data/rgui_data.h"
#include "platform/assets/fields/math_fields.h"
#include "tools/pack/context.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

// Such a component needs a CanvasRenderer, which ReadComponents adds, and makes its node a
// rectangle.
bool Draws(ComType kind) {
  return RGUICore::IsRequireCanvasRenderer(kind) || kind == ComType::CircleImage || kind == ComType::CircleRawImage ||
         kind == ComType::SkeletonGraphic;
}

// The largest index is then 32766, which fits in a signed 16-bit number.
constexpr size_t kMaxNodeCount = INT16_MAX;

constexpr std::pair<std::string_view, int> kLayerFlags[] = {
    {"Default", 0},
    {"UI", NodeCreateFlag::UILayer},
    {"Walkable", NodeCreateFlag::Layer_Walkable},
    {"Water", NodeCreateFlag::Layer_Water},
    {"Clickable", NodeCreateFlag::Layer_Clickable},
    {"UIScene", NodeCreateFlag::Layer_UIScene},
    {"UIEffect1", NodeCreateFlag::Layer_UIEffect1},
};

int LayerFlag(const JsonNode& name) {
  for (const auto& [layer, flag] : kLayerFlags) {
    if (layer == name.Text()) return flag;
  }
  name.Fail("a node's layer is Default, UI, Walkable, Water, Clickable, UIScene or UIEffect1");
}

int SpeedFlag(const JsonNode& speed) {
  if (speed.Number() == 1) return 0;
  if (speed.Number() == 2) return NodeCreateFlag::CreateSpeedX2;
  if (speed.Number() == 3) return NodeCreateFlag::CreateSpeedX3;
  speed.Fail("the speed is 1, 2 or 3");
}

bool Switch(const JsonNode& node, std::string_view key, bool fallback = false) {
  const std::optional<JsonNode> value = node.Find(key);
  return value ? value->Bool() : fallback;
}

int ChildNamed(const WindowSource& window, int parent, const JsonNode& path, std::string_view name) {
  int found = -1;
  // In pre-order the nodes below the parent follow it directly, and their own parent indexes are
  // not smaller than its index. With parents -1, 0, 1, 0, the search below node 1 looks at node 2
  // and stops at node 3, whose parent is 0.
  for (int index = parent + 1; index < std::ssize(window.nodes) && window.nodes[index].parent >= parent; ++index) {
    if (window.nodes[index].parent != parent || window.nodes[index].name != name) continue;
    // The search goes on after a hit, to refuse a name that two siblings share.
    if (found >= 0) path.Fail("\"{}\" has several children named \"{}\"", window.nodes[parent].name, name);
    found = index;
  }
  return found;
}

/// A path starts at the root, or at the node that holds it if it begins with a dot.
LinkId Follow(const WindowSource& window, int owner, const JsonNode& link) {
  const std::string_view path = link.Text();
  int at = path.starts_with('.') ? owner : 0;
  // For "../Title" held by node 3 with parent 1, the first step leads to 1 and the second to its
  // child "Title". Going above the root gives -1, as does a missing child, and ends the walk. An
  // empty path stays at the root.
  for (size_t start = 0, end; at >= 0 && start < path.size(); start = end + 1) {
    end = std::min(path.find('/', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    if (!step.empty() && step != ".") at = step == ".." ? window.nodes[at].parent : ChildNamed(window, at, link, step);
  }
  if (at < 0) link.Fail("there is no node \"{}\"", path);
  return at;
}

/// Fills a record from its JSON object, where values stand in place and links and assets go by name.
class SourceFields final : public RecordFields {
 public:
  SourceFields(JsonFields& json, Context& context, WindowSource& window, int owner)
      : RecordFields(json), json_(json), context_(context), window_(window), owner_(owner) {}

  bool IsSource() const override { return true; }

 private:
  void VisitPooled(std::string_view name, Pooled value, size_t) override {
    std::visit([&](auto* pooled) { Read(name, *pooled); }, value);
  }

  template <class T>
  void Read(std::string_view name, T& value) {
    json_.Field(name, value);
  }
  void Read(std::string_view name, std::string_view& text) {
    if (const auto node = json_.Take(name)) text = Keep(node->Text());
  }
  void Read(std::string_view name, FontItem& font) {
    Record(name, [&] { font.Describe(*this); });
  }
  void Read(std::string_view name, const AnimationCurve*& curve) { ReadKept(name, curve, window_.curves); }
  void Read(std::string_view name, const Gradient*& gradient) { ReadKept(name, gradient, window_.gradients); }

  template <class T>
  void ReadKept(std::string_view name, const T*& value, std::deque<T>& kept) {
    // Starts from the value that the record already has, or from an empty one. A deque does not
    // move its elements when it grows at the end, so pointers given out earlier stay valid.
    T& copy = kept.emplace_back(value ? *value : T());
    json_.Field(name, copy);
    value = &copy;
  }

  void VisitNamed(std::string_view name, Table table, int32_t& value, size_t) override {
    const std::optional<JsonNode> node = json_.Take(name);
    // A name that is missing or null leaves the record's own value as it was.
    if (!node || node->IsNull()) return;
    switch (table) {
      case Table::Nodes: value = Follow(window_, owner_, *node); break;
      case Table::Assets: value = context_.AssetId(*node); break;
      case Table::Strings: value = context_.StringId(node->Text()); break;
      case Table::Materials:
        const MaterialNames& materials = context_.Shared<MaterialNames>();
        // The callback is empty if no step of the run has filled in the material names.
        if (!materials.idOf) node->Fail("there is no material \"{}\"", node->Text());
        value = materials.idOf(*node);
        break;
    }
  }

  void VisitAsset(std::string_view name, AssetNames& value) override {
    const std::optional<JsonNode> node = json_.Take(name);
    if (!node || node->IsNull()) return;
    const SourceAsset& asset = context_.assets.Named(*node);
    if (asset.IsInPackage()) node->Fail("{} is in the package; this needs an asset under content/", asset.file);
    value = {Keep(asset.bundle), Keep(asset.name)};
  }

  // The view leads to the kept copy. It stays valid while the deque grows, even for a short text
  // stored within the string object itself.
  std::string_view Keep(std::string_view text) { return window_.texts.emplace_back(text); }

  JsonFields& json_;
  Context& context_;
  WindowSource& window_;
  int owner_;
};

/// Lists all nodes first and reads their components afterwards, so that links may point forwards.
class WindowReader {
 public:
  explicit WindowReader(Context& context) : context_(context) {}

  WindowSource Read(const JsonNode& root, std::string_view defaultName) {
    const std::optional<JsonNode> name = root.Find("name");
    // Levels count from 1 at the root, whose parent is -1. A rectangular root is on the UI layer
    // unless the source names another.
    AddNode(root, name ? name->Text() : defaultName, -1, 1, IsRectangle(root) ? NodeCreateFlag::UILayer : 0);
    for (size_t index = 0; index < sources_.size(); ++index) ReadComponents(static_cast<int>(index));
    return std::move(window_);
  }

 private:
  static bool IsRectangle(const JsonNode& node) {
    return std::ranges::any_of(node.MembersOf("components"), [](const JsonNode& fields) {
      // An unknown name does not count here; ReadComponent refuses it later.
      const std::optional<ComType> kind = ComTypeNamed(fields.Key());
      return kind && (kind == ComType::RectTransform || kind == ComType::CanvasRenderer ||
                      RGUICore::IsRequireRectTransform(*kind) || Draws(*kind));
    });
  }

  void AddNode(const JsonNode& node, std::string_view name, int parent, int depth, int layerFlag) {
    std::vector<std::string> keys{"name", "active", "layer", "logicRoot", "baseView", "components", "children"};
    if (parent < 0) keys.insert(keys.end(), {"createSpeed", "startup"});
    node.AllowOnly(keys);
    if (depth > RGUIData::kMaxTreeDepth) node.Fail("a template has at most {} levels", RGUIData::kMaxTreeDepth);
    if (sources_.size() == kMaxNodeCount) node.Fail("a template has at most {} nodes", kMaxNodeCount);

    // The parameter is overwritten, so the children inherit a layer given here until one names its
    // own.
    if (const auto layer = node.Find("layer")) layerFlag = LayerFlag(*layer);
    int flags = layerFlag;
    if (!Switch(node, "active", true)) flags |= NodeCreateFlag::Disable;
    if (Switch(node, "logicRoot")) flags |= NodeCreateFlag::LogicRootTransfom;
    if (Switch(node, "baseView")) flags |= NodeCreateFlag::BaseView;
    if (const auto speed = node.Find("createSpeed")) flags |= SpeedFlag(*speed);

    // The index is taken before the push. A child's whole subtree is added before the next child,
    // which makes the pre-order that ChildNamed and the classic builder need.
    const int index = static_cast<int>(sources_.size());
    sources_.push_back(node);
    window_.nodes.push_back({std::string(name), parent, flags, {}});
    for (const JsonNode& child : node.ItemsOf("children")) {
      AddNode(child, child.At("name").Text(), index, depth + 1, layerFlag);
    }
  }

  static WindowSource::Com NewCom(ComType kind) {
    // The kind must be one that ComKinds knows; both callers check this first. Add makes record 0,
    // the one that the component uses.
    WindowSource::Com com{kind, true, ComKinds::Find(kind)->createPool()};
    com.record->Add();
    return com;
  }

  WindowSource::Com ReadComponent(const JsonNode& fields, int owner) {
    const std::optional<ComType> kind = ComTypeNamed(fields.Key());
    if (!kind) fields.Fail("there is no such kind of component");
    if (!ComKinds::Find(*kind)) fields.Fail("the client does not have this kind of component");

    WindowSource::Com com = NewCom(*kind);
    JsonFields json(context_, fields);
    // The switch belongs to the component, not to its record, so it is read apart, before Finish
    // ends the reading.
    json.Field("enabled", com.isEnabled);
    SourceFields source(json, context_, window_, owner);
    com.record->Describe(0, source);
    json.Finish();
    return com;
  }

  void ReadComponents(int index) {
    const JsonNode& node = sources_[index];
    std::vector<WindowSource::Com> coms;
    for (const JsonNode& fields : node.MembersOf("components")) coms.push_back(ReadComponent(fields, index));

    const auto has = [&](ComType kind) { return std::ranges::count(coms, kind, &WindowSource::Com::kind) > 0; };
    const auto require = [&](ComType kind) {
      // Adds a component with default values, unless the node has one of that kind or the client
      // does not know it.
      if (!has(kind) && ComKinds::Find(kind)) coms.push_back(NewCom(kind));
    };
    const bool isRectangle = IsRectangle(node);
    if (isRectangle && has(ComType::Transform))
      node.Fail("a node of the interface has a RectTransform, not a Transform");
    // A node without components gets a plain Transform, even below a rectangle.
    require(isRectangle ? ComType::RectTransform : ComType::Transform);
    if (std::ranges::any_of(coms, Draws, &WindowSource::Com::kind)) {
      require(ComType::CanvasRenderer);
    }
    if (has(ComType::MeshRenderer)) require(ComType::MeshFilter);

    // The mirrors in the order of their kinds, then the rest as written.
    std::ranges::stable_sort(coms, {}, [](const auto& com) { return std::min(IndexOf(com.kind), kMirrorKindCount); });
    // Stored after the sort, since the classic builder takes the kind of transform from the first
    // entry.
    window_.nodes[index].coms = std::move(coms);
  }

  Context& context_;
  WindowSource window_;
  std::vector<JsonNode> sources_;
};

}  // namespace

WindowSource ReadWindow(Context& context, const JsonNode& root, std::string_view defaultName) {
  return WindowReader(context).Read(root, defaultName);
}

}  // namespace Quorvel::Pack
