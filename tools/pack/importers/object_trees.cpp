/*
 * Builds trees of scene objects from JSON, for templates and for scenes. An importer makes the
 * root and hands it to its asset, then lets a TreeBuilder add objects and components down the tree
 * while noting each component with its JSON. When the whole tree stands, FillFields reads the
 * noted JSON through ComponentFields, which turns link texts into objects or components of that
 * tree. Building must be finished before filling starts, because a link may lead to any part of
 * the tree.
 */
#include "tools/pack/importers/object_trees.h"

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/assets/object_template.h"
#include "platform/objects/layers.h"
#include "tools/pack/context.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

/// The fields of one component, whose links are paths in its tree.
class ComponentFields : public JsonFields {
 public:
  ComponentFields(Context& context, const JsonNode& fields, Transform& owner)
      : JsonFields(context, fields), owner_(owner) {}

 private:
  // Splits a link at its last colon into a path and a type name: "../Icon:Image" looks for an
  // Image on the sibling Icon. Without a colon the whole text is the path, and the field's own
  // type says what to look for.
  Object* ResolveLink(const JsonNode& link, const Type& type) override {
    const std::string_view text = link.Text();
    const size_t colon = text.rfind(':');
    SceneObject& object = Follow(link, text.substr(0, colon)).GetObject();
    // A field that can hold a SceneObject gets the object itself unless a colon asks for a
    // component.
    if (colon == text.npos && SceneObject::kType.IsA(type)) return &object;

    const std::string_view wanted = colon == text.npos ? type.name : text.substr(colon + 1);
    for (Component* component : object.Components()) {
      // Climbs from the component's own type through its bases, so the name of a base type also
      // finds a derived component. The IsA test passes over components the field can't hold, and
      // the first match in component order wins.
      for (const Type* kind = &component->GetType(); kind && component->IsA(type); kind = kind->base) {
        if (kind->name == wanted) return component;
      }
    }
    link.Fail("\"{}\" has no {} that this field could hold", object.Name(), wanted);
  }

  // Walks a path one step at a time. A leading dot starts at the component's own object, anything
  // else at the root of the tree: "./Body" is a child of the owner, "Body" a child of the root.
  // Empty steps and "." stay in place, so an empty path gives the starting object. A missing
  // child, or ".." above the root, leaves null and ends in the error.
  Transform& Follow(const JsonNode& link, std::string_view path) const {
    Transform* at = path.starts_with('.') ? &owner_ : &owner_.Root();
    for (size_t start = 0, end; at && start < path.size(); start = end + 1) {
      end = std::min(path.find('/', start), path.size());
      const std::string_view step = path.substr(start, end - start);
      if (!step.empty() && step != ".") at = step == ".." ? at->Parent() : at->Find(step);
    }
    if (!at) link.Fail("there is no object \"{}\"", path);
    return *at;
  }

  Transform& owner_;
};

/// Makes every object and component first and fills them in afterwards, so that links may point forwards.
class TreeBuilder {
 public:
  explicit TreeBuilder(Context& context) : context_(context) {}

  // The kind of transform is settled when the object is made, so the components are searched for a
  // RectTransform before any of them is added.
  static SceneObject& NewObject(const JsonNode& node, std::string_view name) {
    const std::optional<JsonNode> components = node.Find("components");
    const bool hasRect = components && components->Find(RectTransform::kType.name);
    return *ObjectTemplate::NewRoot(name, hasRect ? RectTransform::kType : Transform::kType);
  }

  // Applies the object's own settings and adds its components, but leaves their fields for
  // FillFields.
  void Build(SceneObject& object, const JsonNode& node) {
    node.AllowOnly({"name", "layer", "tag", "active", "components", "children"});
    if (const auto layer = node.Find("layer")) object.SetLayer(LayerNamed(*layer));
    if (const auto tag = node.Find("tag")) object.SetTag(tag->Text());
    if (const auto active = node.Find("active")) object.SetActive(active->Bool());
    for (const JsonNode& fields : node.MembersOf("components")) {
      components_.emplace_back(&AddComponent(object, fields), fields);
    }
    BuildChildren(object, node.ItemsOf("children"));
  }

  void BuildChildren(SceneObject& parent, const std::vector<JsonNode>& nodes) {
    for (const JsonNode& node : nodes) {
      SceneObject& child = NewObject(node, node.At("name").Text());
      child.GetTransform().SetParent(&parent.GetTransform(), false);
      // The child starts on its parent's layer. Build may then replace it with the child's own,
      // which the grandchildren inherit in turn.
      child.SetLayer(parent.Layer());
      Build(child, node);
    }
  }

  // Call this once the whole tree is built, since links are looked up in the tree as it stands.
  void FillFields() {
    for (const auto& [component, node] : components_) {
      ComponentFields fields(context_, node, component->GetTransform());
      // This member goes through the component's setter, so it is taken out before the fields are
      // read.
      if (const auto enabled = fields.Take("enabled")) component->SetEnabled(enabled->Bool());
      fields.Read(*component);
    }
  }

 private:
  static int LayerNamed(const JsonNode& name) {
    const int layer = Layers::NameToLayer(name.Text());
    if (layer < 0) name.Fail("there is no layer \"{}\"", name.Text());
    return layer;
  }

  static Component& AddComponent(SceneObject& object, const JsonNode& fields) {
    const Type* type = StoredTypes::Find(fields.Key());
    // NewObject has already made the transform, so its entry under "components" gives the existing
    // one, to be filled like the others.
    if (type == &object.GetTransform().GetType()) return object.GetTransform();
    // Reaching this line with a Transform means that NewObject found a RectTransform among the
    // components too.
    if (type == &Transform::kType) fields.Fail("an object has a Transform or a RectTransform, not both");
    Component* component = type && type->IsA(Component::kType) ? object.AddComponent(*type) : nullptr;
    if (!component) fields.Fail("there is no such type of component");
    return *component;
  }

  Context& context_;
  // The components in the order they were added, a parent's before its children's, each with the
  // JSON that FillFields reads later.
  std::vector<std::pair<Component*, JsonNode>> components_;
};

}  // namespace

void ImportTemplate(Context& context, SourceAsset& asset) {
  const JsonNode node = context.tree.ReadJson(asset.file);
  const std::optional<JsonNode> name = node.Find("name");
  const std::string_view fileName = FileNameOf(asset.file);
  // Without a name the root is called after the file, up to the first dot: "shop.window.json"
  // gives "shop".
  SceneObject& root = TreeBuilder::NewObject(node, name ? name->Text() : fileName.substr(0, fileName.find('.')));
  asset.Add<ObjectTemplate>().SetRoot(root);

  TreeBuilder builder(context);
  builder.Build(root, node);
  builder.FillFields();
}

void ImportScene(Context& context, SourceAsset& asset) {
  const JsonNode node = context.tree.ReadJson(asset.file);
  node.AllowOnly({"objects", "environment"});
  // This root stands above the objects listed in the file, so a link path without a leading dot
  // begins with the name of one of them.
  SceneObject& root = *ObjectTemplate::NewRoot(ArchiveFormat::Stem(asset.name));
  SceneAsset& scene = asset.Add<SceneAsset>();
  scene.SetRoot(root);
  if (const std::optional<JsonNode> environment = node.Find("environment")) {
    JsonFields(context, *environment).Read(scene.environment);
  }

  TreeBuilder builder(context);
  builder.BuildChildren(root, node.ItemsOf("objects"));
  builder.FillFields();
}

}  // namespace Quorvel::Pack
