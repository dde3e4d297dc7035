/*
 * Makes templates and copies trees. A copy gets its shape first, then its fields, by way of a byte
 * buffer and a list of pointers that are matched purely by the order of the visit.
 */
#include "platform/assets/object_template.h"

#include "platform/assets/fields/binary_fields.h"
#include "platform/assets/fields/stored_tree.h"
#include "platform/assets/scenes.h"

namespace Engine {
namespace {

// A clone's fields pass through the binary form. References travel beside the bytes, as they are.

class CloneWriter : public BinaryFieldWriter {
 public:
  using BinaryFieldWriter::BinaryFieldWriter;

  void VisitReference(std::string_view, Object*& target, const Type&) override { references.push_back(target); }

  std::vector<Object*> references;
};

class CloneReader : public BinaryFieldReader {
 public:
  CloneReader(ByteReader& in, std::span<Object*> references) : BinaryFieldReader(in), references_(references) {}

  // The nth reference read is the nth one written; past the end it is null.
  void VisitReference(std::string_view, Object*& target, const Type&) override {
    target = next_ < references_.size() ? references_[next_++] : nullptr;
  }

 private:
  std::span<Object*> references_;
  size_t next_ = 0;
};

}  // namespace

SceneObject* ObjectTemplate::NewRoot(std::string_view name, const Type& transformType) {
  auto* root = New<SceneObject>(name, transformType);
  root->MoveToScene(SceneId::Template);
  return root;
}

void ObjectTemplate::SetRoot(SceneObject& root) {
  root.GetTransform().SetParent(nullptr, false);
  root.MoveToScene(SceneId::Template);
  root_ = &root;
}

SceneObject* CopyAsTemplate(SceneObject& original) {
  const StoredTree source(original);
  const StoredTree copy = source.CopyShape();

  // The kinds that copy their own fields skip the binary form.
  ByteWriter out;
  CloneWriter writer(out);
  source.DescribeForCopy(writer);
  // Must come before the reading, which hands these pointers out. A target at position 3 of the
  // source becomes member 3 of the copy; one outside the tree has position -1, finds no twin and
  // stays shared.
  for (Object*& target : writer.references) {
    if (Object* twin = copy.At(source.PositionOf(target))) target = twin;
  }

  ByteReader in(out.View());
  CloneReader reader(in, writer.references);
  copy.CopyFields(source, reader);
  copy.NotifyLoaded();
  return copy.Root();
}

SceneObject* Instantiate(SceneObject& original, Transform* parent) {
  SceneObject* copy = CopyAsTemplate(original);
  copy->SetName(original.Name() + "(Clone)");
  // Comes last, so the copy is named and filled in before it leaves the template scene.
  parent ? copy->GetTransform().SetParent(parent, false) : copy->MoveToScene(Scenes::Active());
  return copy;
}

void SceneAsset::Describe(Fields& f) { f.Field("environment", environment); }

}  // namespace Engine
