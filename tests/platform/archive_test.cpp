/*
 * Tests how object trees are stored, loaded and copied, from whole archives down to the bytes of
 * single fields. The archive fixture writes two archives in its constructor, keeps just their
 * bytes and destroys the objects that went in, so whatever a test loads must have come out of
 * those bytes. Its tests open, copy, unload and damage the archives, or copy trees built on the
 * spot. The field-copy test fills a tree through one field visitor and compares it with its copy
 * through another. The binary-field tests use no fixture and pin the byte layout by reading
 * handwritten bytes and writing them back.
 */
#include "platform/assets/archive/archive.h"

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/assets/fields/stored_tree.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/assets/object_template.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/scene/renderer.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

// Covers an enum, an array of references and a reference into its own tree in one component.
// createdWithPost is not described as a field, so it shows what post held when OnCreate ran and
// not a stored value.
class Sign : public Component {
  ENGINE_OBJECT(Sign, Component);

 public:
  enum class Side : uint8_t { Left, Right };

  void Describe(Fields& f) override {
    f.Enum("side", side, {"Left", "Right"});
    f.Field("texts", texts);
    f.Field("post", post);
  }

  Side side = Side::Left;
  std::vector<Ref<TextAsset>> texts;
  Ref<Transform> post;
  bool createdWithPost = false;

 private:
  void OnCreate() override { createdWithPost = static_cast<bool>(post); }
};

class ArchiveTest : public EngineTest {
 protected:
  ArchiveTest() {
    // Sign is declared in this test alone, so it is added to the stored types before an archive
    // that contains it is written or opened.
    StoredTypes::Add<Sign>();
    ArchiveWriter shared("shared");
    TextAsset* greeting = Text("hello");
    shared.Add("Texts/Greeting.txt", *greeting);

    ArchiveWriter town("town");
    // Both entries refer to greeting, which the shared archive already holds. That reference is
    // what makes "shared" a dependency of town.
    town.Add("sign.prefab", *Holder<ObjectTemplate>(greeting));
    town.Add("Square.scene", *Holder<SceneAsset>(greeting));
    sharedBytes = *shared.Finish();
    townBytes = *town.Finish();
    EXPECT_THAT(town.Dependencies(), testing::ElementsAre("shared"));
    // Leaves nothing alive but the two byte buffers. The damage test also counts on this, as it
    // expects the object table to be empty after each attempt.
    ObjectTable::DestroyAll();
  }

  static TextAsset* Text(std::string text) {
    auto* asset = New<TextAsset>();
    asset->text = std::move(text);
    return asset;
  }

  // Builds the same small tree for a template or a scene: a root "sign" whose Sign points at a
  // child "post".
  template <class T>
  static T* Holder(TextAsset* greeting) {
    SceneObject* root = ObjectTemplate::NewRoot("sign");
    auto* post = New<SceneObject>("post", RectTransform::kType);
    post->GetTransform().SetParent(&root->GetTransform());
    post->GetRectTransform()->SetAnchoredPosition({3, 4});
    auto* sign = root->AddComponent<Sign>();
    sign->side = Sign::Side::Right;
    // The first text is held by the shared archive; the second is added to neither archive by
    // name, so it has to travel inside the one that refers to it.
    sign->texts = {greeting, Text("unlisted")};
    sign->post = &post->GetTransform();
    auto* holder = New<T>();
    holder->SetRoot(*root);
    return holder;
  }

  Bytes sharedBytes;
  Bytes townBytes;
};

TEST_F(ArchiveTest, ATemplateComesBackAndItsCopyPointsAtItself) {
  Archive* shared = *Archive::Open(sharedBytes);
  Archive* town = *Archive::Open(townBytes);
  // Names come back in lower case: "Square.scene" was added and "square.scene" is listed. Lookups
  // below ignore case too.
  EXPECT_THAT(town->AssetNames(), testing::ElementsAre("sign.prefab", "square.scene"));
  // The name exists but holds a template, so asking for a text gives null.
  EXPECT_EQ(town->Load<TextAsset>("sign.prefab"), nullptr);

  const Ref<SceneObject> original = town->Load<ObjectTemplate>("Sign.prefab")->Root();
  // The flag is false in the loaded template and true in the copy, so a copy's references are in
  // place before its OnCreate runs.
  EXPECT_FALSE(original->GetComponent<Sign>()->createdWithPost);
  SceneObject* copy = Instantiate(*original);
  const Sign& sign = *copy->GetComponent<Sign>();
  EXPECT_EQ(copy->Name(), "sign(Clone)");
  EXPECT_TRUE(sign.createdWithPost && sign.side == Sign::Side::Right);
  // The copy must point at its own child, not at the template's, while texts outside the tree stay
  // shared with the archive.
  EXPECT_EQ(sign.post, copy->GetTransform().Find("post"));
  EXPECT_EQ(sign.post->Position(), (Vector3{3, 4, 0}));
  // The asset was added as "Texts/Greeting.txt"; the bare name without folder and extension finds
  // it as well.
  EXPECT_EQ(sign.texts[0], shared->Load<TextAsset>("greeting"));
  EXPECT_EQ(sign.texts[1]->text, "unlisted");

  // Loading after the destruction makes a new object, and the copy's old reference stays empty.
  // Unload(false) then leaves the reloaded text alive, while Unload(true) takes the template and
  // the unlisted text with it.
  DestroyImmediate(sign.texts[0]);
  const Ref<TextAsset> reloaded = shared->Load<TextAsset>("texts/greeting.txt");
  shared->Unload(false);
  town->Unload(true);
  EXPECT_EQ(reloaded->text, "hello");
  EXPECT_FALSE(original || sign.texts[0] || sign.texts[1]);
}

TEST_F(ArchiveTest, ACopyOfAManyMemberTreeFindsEveryReferenceInIt) {
  // Enough members that many share a first place in the copy's lookup table.
  constexpr int kCount = 300;
  SceneObject* root = ObjectTemplate::NewRoot("street");
  std::vector<Sign*> signs;
  for (int i = 0; i < kCount; ++i) {
    auto* object = New<SceneObject>(std::to_string(i));
    object->GetTransform().SetParent(&root->GetTransform());
    signs.push_back(object->AddComponent<Sign>());
  }
  // As 7 and 300 share no factor, the targets are all different: 0 gives 3, 1 gives 10 and 299
  // gives 296. No member points at itself, so a reference left unmapped or mapped to its owner
  // shows up.
  for (int i = 0; i < kCount; ++i) signs[i]->post = &signs[(i * 7 + 3) % kCount]->GetTransform();
  // Replaces the first link, so that a reference up to the root is covered too; the loop of checks
  // therefore starts at 1.
  signs[0]->post = &root->GetTransform();

  SceneObject* copy = Instantiate(*root);
  Transform& street = copy->GetTransform();
  ASSERT_EQ(street.ChildCount(), kCount);
  EXPECT_EQ(street.GetChild(0)->GetObject().GetComponent<Sign>()->post, &street);
  for (int i = 1; i < kCount; ++i) {
    const Transform* post = street.GetChild(i)->GetObject().GetComponent<Sign>()->post.Get();
    EXPECT_EQ(post, street.GetChild((i * 7 + 3) % kCount)) << i;
  }
}

TEST_F(ArchiveTest, ACopyKeepsItsShapeWhereBranchesEndAtDifferentDepths) {
  SceneObject* root = ObjectTemplate::NewRoot("root");
  const auto add = [](std::string_view name, SceneObject& parent) -> SceneObject& {
    auto* object = New<SceneObject>(name);
    object->GetTransform().SetParent(&parent.GetTransform());
    return *object;
  };
  SceneObject& a = add("a", *root);
  // The inner call runs first, which puts c below b below a. The branches then end at depths 3, 2
  // and 2, so going from c to e climbs two levels and going from e to d climbs two as well.
  add("c", add("b", a));
  add("e", a);
  add("f", add("d", *root));

  const Transform& copy = Instantiate(*root)->GetTransform();
  std::vector<std::string> paths;
  // Walks depth first, parents before children, until NextInSubtree returns null at the end of the
  // copy. The full path of each stop shows both the order and the parent.
  for (const Transform* at = &copy; at; at = at->NextInSubtree(copy)) {
    std::string path = at->GetObject().Name();
    for (const Transform* up = at->Parent(); up; up = up->Parent()) path = up->GetObject().Name() + "/" + path;
    paths.push_back(path);
  }
  EXPECT_THAT(paths, testing::ElementsAre("root(Clone)", "root(Clone)/a", "root(Clone)/a/b", "root(Clone)/a/b/c",
                                          "root(Clone)/a/e", "root(Clone)/d", "root(Clone)/d/f"));
}

TEST_F(ArchiveTest, ASingleSceneLoadSparesOnlyWhatIsKept) {
  const Ref<SceneObject> kept = New<SceneObject>();
  const Ref<SceneObject> dropped = New<SceneObject>();
  kept->KeepAcrossSceneLoads();
  Archive* town = *Archive::Open(townBytes);
  EXPECT_TRUE(Scenes::Load("square"));
  // Unloading straight after the load, before a frame has run, must not take the new scene's
  // objects away.
  town->Unload(true);
  RunFrames();
  EXPECT_TRUE(kept && !dropped);
  // Holder put "post" below "sign", yet it is found at the top of the scene: the stored root does
  // not appear above its children.
  EXPECT_EQ(SceneObject::Find("/post")->Scene(), Scenes::Find("Square"));

  ExpectLog("No open archive holds the scene");
  EXPECT_FALSE(Scenes::Load("square"));
}

TEST_F(ArchiveTest, RefusesDamageAndSurvivesForgery) {
  // The last four header bytes, 8 to 11, hold the checksum of everything after the header.
  constexpr size_t kHeaderSize = 12;
  ExpectLog("cannot be read");
  AllowLog("cannot be added");
  // Takes every position in turn, first as the length of a cut archive, from 0 up to one byte
  // short, then as the place of a changed byte. The XOR flips two bits, so the byte does differ
  // from before.
  for (size_t at = 0; at < townBytes.size(); ++at) {
    EXPECT_FALSE(Archive::Open(ByteSpan(townBytes).first(at))) << "cut at " << at;
    Bytes altered = townBytes;
    altered[at] ^= 0x81;
    EXPECT_FALSE(Archive::Open(altered)) << "altered at " << at;

    // With the checksum put right, the damage has to be caught by the readers behind it.
    const uint32_t checksum = ArchiveFormat::Checksum(ByteSpan(altered).subspan(kHeaderSize));
    std::memcpy(&altered[kHeaderSize - sizeof(checksum)], &checksum, sizeof(checksum));
    // A forged archive may open or be refused, and both are accepted. What counts is that loading
    // it all and unloading it leaves no object behind. For positions 8 to 11 the rewritten
    // checksum restores the original bytes.
    if (const Result<Archive*> forged = Archive::Open(altered)) {
      (*forged)->LoadAll();
      (*forged)->Unload(true);
    }
    ASSERT_EQ(ObjectTable::Count(), 0u) << "forged at " << at;
  }
}

/// Sets every field that it visits to a value unlike the one it had, as a record filled in by hand would be.
class FillFields : public Fields {
 public:
  explicit FillFields(std::vector<Object*> assets) : assets_(std::move(assets)) {}

  // Reports reading, because the visits assign to the fields instead of taking values from them.
  bool IsReading() const override { return true; }
  void VisitBool(std::string_view, bool& value) override { value = !value; }
  void VisitNumber(std::string_view, NumberField value) override {
    // Adds between 1 and 7, so the first number visited grows by 2. If Set reports failure, the
    // field becomes 0.
    if (!value.Set(value.Get() + 1 + static_cast<double>(++next_ % 7))) value.Set(0);
  }
  void VisitEnum(std::string_view, NumberField value, std::span<const std::string_view> names) override {
    // Moves on to the next name and wraps round: with three names, 2 becomes 0.
    value.Set(std::fmod(value.Get() + 1, static_cast<double>(names.size())));
  }
  void VisitFloats(std::string_view, std::span<float> values, Shape) override {
    for (float& value : values) value = static_cast<float>(++next_) + 0.25f;
  }
  void VisitText(std::string_view, std::string& value) override { value = "text " + std::to_string(++next_); }
  void VisitBlob(std::string_view, Bytes& value) override { value = {1, 2, 3}; }
  void VisitReference(std::string_view, Object*& target, const Type& type) override {
    // The last asset of a fitting type wins; without one the target stays as it was.
    for (Object* asset : assets_) target = asset->IsA(type) ? asset : target;
  }
  bool BeginArray(std::string_view, size_t& count, size_t) override {
    // Gives every array two elements whatever it held, which is where the renderer's two materials
    // come from.
    count = 2;
    return true;
  }

 private:
  std::vector<Object*> assets_;
  int next_ = 0;
};

/// The binary form of a tree's fields, with each reference as its target's id.
Bytes FieldBytes(SceneObject& root) {
  struct Writer : BinaryFieldWriter {
    using BinaryFieldWriter::BinaryFieldWriter;
    // Instance ids make two trees compare equal only where they refer to the very same objects;
    // null is written as 0.
    void VisitReference(std::string_view, Object*& target, const Type&) override {
      out_.Int32(target ? target->InstanceId() : 0);
    }
  };
  ByteWriter out;
  Writer writer(out);
  StoredTree(root).Describe(writer);
  EXPECT_TRUE(writer.Ok()) << writer.Error();
  return out.Take();
}

class CopyFieldsTest : public EngineTest {};

TEST_F(CopyFieldsTest, KindsThatCopyThemselvesGiveWhatTheBinaryFormGives) {
  // Every kind that copies its own fields, each field unlike its default, beside a kind derived from one of them that
  // stores more and a component that goes through the binary form.
  auto* mesh = New<Mesh>();
  Ref<Material> gone = New<Material>();
  SceneObject* root = ObjectTemplate::NewRoot("root");
  auto* child = New<SceneObject>("child", RectTransform::kType);
  child->GetTransform().SetParent(&root->GetTransform());
  root->AddComponent<MeshFilter>();
  auto* renderer = root->AddComponent<MeshRenderer>();
  child->AddComponent<MeshRenderer>();
  child->AddComponent<MeshFilter>()->SetEnabled(false);
  FillFields fill({mesh, New<Material>()});
  StoredTree(*root).Describe(fill);
  ASSERT_EQ(renderer->SharedMaterials().size(), 2U);
  // The second material is destroyed right after it is set, so the copy is made from a reference
  // whose target is gone. It must come out as null.
  renderer->SetSharedMaterials(std::array<Ref<Material>, 2>{renderer->SharedMaterial(), gone});
  DestroyImmediate(gone.Get());

  for (const Object* member :
       {static_cast<Object*>(root), static_cast<Object*>(&root->GetTransform()), static_cast<Object*>(renderer),
        static_cast<Object*>(root->GetComponent<MeshFilter>())}) {
    EXPECT_TRUE(member->OwnFieldCopy()) << member->GetType().name;
  }
  // A RectTransform stores more than the Transform it derives from, so it must not take over the
  // base kind's copy, which would lose the rest.
  EXPECT_FALSE(child->GetTransform().OwnFieldCopy());

  SceneObject* copy = CopyAsTemplate(*root);
  EXPECT_EQ(FieldBytes(*copy), FieldBytes(*root));
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->SharedMaterials()[1], nullptr);
  EXPECT_EQ(copy->GetTransform().GetChild(0)->GetObject().Tag(), child->Tag());

  // A value beyond an enum's names comes back as 0, as a read of the binary form gives it.
  renderer->shadowCastingMode = static_cast<ShadowCastingMode>(9);
  EXPECT_EQ(CopyAsTemplate(*root)->GetComponent<MeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);
}

TEST(BinaryFields, FollowsTheOrderOfTheDescription) {
  // In order: a flag, the int16 -2 with its low byte first, a one-byte count of 2, "a" and an
  // empty string each after an int32 length, then the floats 1 and -2. The flag's byte 2 reads as
  // false, and flag starts as true so that the read shows.
  const Bytes bytes = {2, 0xFE, 0xFF, 2, 1, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0};
  bool flag = true;
  int16_t number = 0;
  std::vector<std::string> names;
  Vector2 point;
  ByteReader in(bytes);
  BinaryFieldReader f(in);
  f.Field("flag", flag);
  f.Field("number", number);
  f.Array<uint8_t>("names", names, [&](std::string& name) { f.Field({}, name); });
  f.Field("point", point);
  EXPECT_TRUE(f.Ok() && in.AtEnd());
  EXPECT_EQ(std::tuple(flag, number, names, point),
            std::tuple(false, -2, std::vector<std::string>{"a", ""}, Vector2{1, -2}));

  // The writer gives the same bytes back (the flag as a plain 0), and keeps them whole as it grows past its first room.
  Bytes written = bytes;
  written[0] = 0;
  ByteWriter out;
  BinaryFieldWriter writer(out);
  writer.Field("flag", flag);
  writer.Field("number", number);
  writer.Array<uint8_t>("names", names, [&](std::string& name) { writer.Field({}, name); });
  writer.Field("point", point);
  EXPECT_TRUE(writer.Ok());
  EXPECT_THAT(out.View(), testing::ElementsAreArray(written));
  for (int i = 0; i < 100; ++i) writer.Field("point", point);
  // Overwrites the two bytes of number in place, so the later comparison starts at byte 3. A patch
  // at the last byte would reach one past the end and throws.
  out.Patch(1, int16_t{7});
  EXPECT_THROW(out.Patch(out.Size() - 1, int16_t{7}), std::out_of_range);
  const Bytes taken = out.Take();
  ASSERT_EQ(taken.size(), bytes.size() + 100 * sizeof(Vector2));
  EXPECT_EQ(taken[1], 7);
  EXPECT_TRUE(std::equal(bytes.begin() + 3, bytes.end(), taken.begin() + 3));
  EXPECT_TRUE(std::equal(bytes.end() - 8, bytes.end(), taken.end() - 8));
  // Take hands the bytes over and leaves the writer empty.
  EXPECT_EQ(out.Size(), 0U);
}

TEST(BinaryFields, ReadAndWriteArraysOfNumbersInOneRun) {
  enum class Shade : uint8_t { Dark, Light };
  // Two int16 and two enums, each after its int32 count, as item by item; then an enum that names nothing.
  const Bytes bytes = {2, 0, 0, 0, 0xFE, 0xFF, 3, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 2};
  std::vector<int16_t> numbers;
  std::vector<Shade> shades;
  ByteReader in(bytes);
  BinaryFieldReader f(in);
  f.Field("numbers", numbers);
  f.EnumArray("shades", shades, {"Dark", "Light"});
  EXPECT_TRUE(f.Ok());
  EXPECT_THAT(numbers, testing::ElementsAre(-2, 3));
  EXPECT_THAT(shades, testing::ElementsAre(Shade::Light, Shade::Dark));

  ByteWriter out;
  BinaryFieldWriter writer(out);
  writer.Field("numbers", numbers);
  writer.EnumArray("shades", shades, {"Dark", "Light"});
  // The last five bytes are the count and value of the bad enum, which was not written.
  EXPECT_THAT(out.View(), testing::ElementsAreArray(bytes.begin(), bytes.end() - 5));

  std::vector<Shade> bad;
  // The reader goes on where it stopped, at a count of 1 and the value 2. With two names the
  // values 0 and 1 are valid, so the read fails and the element is left at 0, Dark.
  f.EnumArray("bad", bad, {"Dark", "Light"});
  EXPECT_FALSE(f.Ok());
  EXPECT_THAT(bad, testing::ElementsAre(Shade::Dark));
}

}  // namespace
}  // namespace Engine
