#include "platform/assets/archive/archive.h"

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/assets/object_template.h"
#include "platform/assets/scenes.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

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
    StoredTypes::Add<Sign>();
    ArchiveWriter shared("shared");
    TextAsset* greeting = Text("hello");
    shared.Add("Texts/Greeting.txt", *greeting);

    ArchiveWriter town("town");
    town.Add("sign.prefab", *Holder<ObjectTemplate>(greeting));
    town.Add("Square.scene", *Holder<SceneAsset>(greeting));
    sharedBytes = *shared.Finish();
    townBytes = *town.Finish();
    EXPECT_THAT(town.Dependencies(), testing::ElementsAre("shared"));
    ObjectTable::DestroyAll();
  }

  static TextAsset* Text(std::string text) {
    auto* asset = New<TextAsset>();
    asset->text = std::move(text);
    return asset;
  }

  template <class T>
  static T* Holder(TextAsset* greeting) {
    SceneObject* root = ObjectTemplate::NewRoot("sign");
    auto* post = New<SceneObject>("post", RectTransform::kType);
    post->GetTransform().SetParent(&root->GetTransform());
    post->GetRectTransform()->SetAnchoredPosition({3, 4});
    auto* sign = root->AddComponent<Sign>();
    sign->side = Sign::Side::Right;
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
  EXPECT_THAT(town->AssetNames(), testing::ElementsAre("sign.prefab", "square.scene"));
  EXPECT_EQ(town->Load<TextAsset>("sign.prefab"), nullptr);

  const Ref<SceneObject> original = town->Load<ObjectTemplate>("Sign.prefab")->Root();
  EXPECT_FALSE(original->GetComponent<Sign>()->createdWithPost);
  SceneObject* copy = Instantiate(*original);
  const Sign& sign = *copy->GetComponent<Sign>();
  EXPECT_EQ(copy->Name(), "sign(Clone)");
  EXPECT_TRUE(sign.createdWithPost && sign.side == Sign::Side::Right);
  EXPECT_EQ(sign.post, copy->GetTransform().Find("post"));
  EXPECT_EQ(sign.post->Position(), (Vector3{3, 4, 0}));
  EXPECT_EQ(sign.texts[0], shared->Load<TextAsset>("greeting"));
  EXPECT_EQ(sign.texts[1]->text, "unlisted");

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
  for (int i = 0; i < kCount; ++i) signs[i]->post = &signs[(i * 7 + 3) % kCount]->GetTransform();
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

TEST_F(ArchiveTest, ASingleSceneLoadSparesOnlyWhatIsKept) {
  const Ref<SceneObject> kept = New<SceneObject>();
  const Ref<SceneObject> dropped = New<SceneObject>();
  kept->KeepAcrossSceneLoads();
  Archive* town = *Archive::Open(townBytes);
  EXPECT_TRUE(Scenes::Load("square"));
  town->Unload(true);
  RunFrames();
  EXPECT_TRUE(kept && !dropped);
  EXPECT_EQ(SceneObject::Find("/post")->Scene(), Scenes::Find("Square"));

  ExpectLog("No open archive holds the scene");
  EXPECT_FALSE(Scenes::Load("square"));
}

TEST_F(ArchiveTest, RefusesDamageAndSurvivesForgery) {
  constexpr size_t kHeaderSize = 12;
  ExpectLog("cannot be read");
  AllowLog("cannot be added");
  for (size_t at = 0; at < townBytes.size(); ++at) {
    EXPECT_FALSE(Archive::Open(ByteSpan(townBytes).first(at))) << "cut at " << at;
    Bytes altered = townBytes;
    altered[at] ^= 0x81;
    EXPECT_FALSE(Archive::Open(altered)) << "altered at " << at;

    // With the checksum put right, the damage has to be caught by the readers behind it.
    const uint32_t checksum = ArchiveFormat::Checksum(ByteSpan(altered).subspan(kHeaderSize));
    std::memcpy(&altered[kHeaderSize - sizeof(checksum)], &checksum, sizeof(checksum));
    if (const Result<Archive*> forged = Archive::Open(altered)) {
      (*forged)->LoadAll();
      (*forged)->Unload(true);
    }
    ASSERT_EQ(ObjectTable::Count(), 0u) << "forged at " << at;
  }
}

TEST(BinaryFields, FollowsTheOrderOfTheDescription) {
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
  out.Patch(1, int16_t{7});
  EXPECT_THROW(out.Patch(out.Size() - 1, int16_t{7}), std::out_of_range);
  const Bytes taken = out.Take();
  ASSERT_EQ(taken.size(), bytes.size() + 100 * sizeof(Vector2));
  EXPECT_EQ(taken[1], 7);
  EXPECT_TRUE(std::equal(bytes.begin() + 3, bytes.end(), taken.begin() + 3));
  EXPECT_TRUE(std::equal(bytes.end() - 8, bytes.end(), taken.end() - 8));
  EXPECT_EQ(out.Size(), 0U);
}

}  // namespace
}  // namespace Engine
