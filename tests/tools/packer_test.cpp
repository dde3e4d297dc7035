/*
 * Packs small games written out as source strings and checks what comes of them, mostly by loading
 * the result through the runtime's own classes. The fixture registers Probe, whose fields cover
 * the kinds of value a template can store, and holds `game`, a correct source tree. Tests give
 * that tree, or a copy with a file added or replaced, to Boot and then load assets, or to
 * PackSources and then compare versions, errors or snapshots of folders.
 */
#include "loading/packs/lua_lzma_bundles.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/assets/scenes.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/files.h"
#include "platform/media/audio_source.h"
#include "tests/support/content/content_test.h"
#include "tests/support/test_media.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A component with a field of every kind.
class Probe : public Component {
  ENGINE_OBJECT(Probe, Component);

 public:
  enum class Mode : uint8_t { Off, On };

  // These names are the keys the JSON uses, and the packer's messages quote them and the names of
  // the modes. The mistake cases below expect them as written here, with `count` as the first
  // after `enabled`.
  void Describe(Fields& f) override {
    f.Field("count", count);
    f.Enum("mode", mode, {"Off", "On"});
    f.Field("tint", tint);
    f.Field("bounds", bounds);
    f.Field("sprite", sprite);
    f.Field("mesh", mesh);
    f.Field("prefab", prefab);
    f.Field("peer", peer);
    f.Field("links", links);
  }

  uint8_t count = 7;
  Mode mode = Mode::Off;
  Color tint;
  Bounds bounds;
  Ref<Sprite> sprite;
  Ref<Mesh> mesh;
  Ref<ObjectTemplate> prefab;
  Ref<Probe> peer;
  std::vector<Ref<Object>> links;
};

class PackerTest : public ContentTest {
 protected:
  // Must come before a test packs or loads: a component name in the JSON is looked up among the
  // registered types.
  PackerTest() { StoredTypes::Add<Probe>(); }

  // Maps the path of each regular file below `root` to its content, so that comparing two
  // snapshots compares names and bytes at once. Empty folders leave no trace.
  static GameSources Snapshot(const std::filesystem::path& root) {
    GameSources files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files[entry.path().lexically_relative(root)] = *ReadTextFile(entry.path());
    }
    return files;
  }

  // Two bundles hold a coin, 1 by 1 in Other and 4 by 2 in Shop, so the size of a loaded sprite
  // tells which was taken. References are written in lower case though the files are not.
  const GameSources game = {
      {"package/logo.png", PngFile(8, 8)},
      {"package/start.scene.json", R"({"objects": [
         {"name": "A", "components": {"Probe": {"sprite": "logo.png", "peer": "B"}}},
         {"name": "B", "components": {"Probe": {}}}]})"},
      {"content/Uis/Other/coin.png", PngFile(1, 1)},
      {"content/Uis/Shop/Coin.png", PngFile(4, 2, {255, 0, 0, 255})},
      {"content/Uis/Shop/Coin.png.json", R"({"border": [1, 0, 1, 0], "filterMode": "Point"})"},
      {"content/Uis/Shop/.hidden", "ignored"},
      {"content/Uis/Shop/Shop.prefab.json", R"({  // A comment.
         "layer": "UI",
         "components": {"Probe": {
           "mode": "On", "tint": "#FF000000", "bounds": {"center": [1, 2, 3]}, "sprite": "coin.png",
           "mesh": "Meshes/Quad", "prefab": "shop.prefab", "peer": "Row/Cell"}},
         "children": [{"name": "Row", "active": false, "components": {"Transform": {"rotation": [0, 90, 0]}},
           "children": [{"name": "Cell", "components": {
             "Probe": {"enabled": false, "sprite": "logo.png", "links": ["/", "..", ".:RectTransform", null]},
             "RectTransform": {"sizeDelta": [30, 40]}}}]}]})"},
      {"scripts/login/lib/Startup.lua", "\xEF\xBB\xBFreturn 1"},
  };
};

TEST_F(PackerTest, TemplatesArriveWithTheirFieldsLinksAndAssets) {
  Boot(game);
  const Ref<Archive> shop = Fetch("uis/shop").bundle;
  EXPECT_EQ(WebGLAssetBundleManifest::GetABAssetCount("uis/shop"), std::ssize(shop->AssetNames()));
  auto* prefab = shop->Load<ObjectTemplate>("shop.prefab");
  SceneObject& root = *prefab->Root();
  Transform& row = *root.GetTransform().Find("Row");
  SceneObject& cell = row.Find("Cell")->GetObject();
  const Probe& outer = *root.GetComponent<Probe>();
  const Probe& inner = *cell.GetComponent<Probe>();

  EXPECT_EQ(root.Name(), "Shop");
  // Only the template's root names the layer "UI", so the cell has it by inheritance.
  EXPECT_EQ(cell.Layer(), 5);
  // Row is stored inactive and the cell's Probe disabled; with `||` under EXPECT_FALSE, both must
  // have arrived.
  EXPECT_FALSE(row.GetObject().ActiveSelf() || inner.Enabled());
  EXPECT_NEAR(row.LocalEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(cell.GetRectTransform()->Size(), (Vector2{30, 40}));

  // The JSON leaves `count` out, so the member's own initial value stays.
  EXPECT_EQ(outer.count, 7);
  EXPECT_EQ(outer.mode, Probe::Mode::On);
  // The colour is written as red, green, blue, alpha: "#FF000000" is red with an alpha of 0.
  EXPECT_EQ(outer.tint, (Color{1, 0, 0, 0}));
  EXPECT_EQ(outer.bounds.center, (Vector3{1, 2, 3}));
  // The template refers to itself by "shop.prefab", and "Row/Cell" is a path from the object that
  // holds the Probe.
  EXPECT_TRUE(outer.mesh == &Mesh::Quad() && outer.prefab == prefab && outer.peer == &inner);
  // Seen from the cell, "/" is the template's root, ".." its parent Row, and ".:RectTransform" a
  // component of the cell itself. A null keeps its place in the list.
  EXPECT_THAT(inner.links, ElementsAre(&root, &row.GetObject(), &cell.GetTransform(), nullptr));

  EXPECT_EQ(outer.sprite->Size(), (Vector2{4, 2})) << "the own bundle's coin";
  EXPECT_EQ(outer.sprite->Border().x, 1);
  EXPECT_EQ(outer.sprite->GetTexture()->filterMode, FilterMode::Point);
  EXPECT_EQ(inner.sprite, Resources::Load<Sprite>("logo"));
  // Two null references would be equal as well, so the sprite must also exist.
  EXPECT_TRUE(inner.sprite);
}

TEST_F(PackerTest, ThePackageHoldsTheFirstSceneAndTheLoginPackTheFirstScripts) {
  Boot(game);
  Scenes::LoadNow(*Resources::Load<SceneAsset>("start"));
  const Probe& probe = *SceneObject::Find("/A")->GetComponent<Probe>();
  // In a scene, the plain name "B" on A finds another object at the top level.
  EXPECT_EQ(&probe.peer->GetObject(), SceneObject::Find("/B"));
  EXPECT_TRUE(probe.sprite);

  const Bytes file = *ReadFile(cdnFolder / ("lzmas/lua_login_brotli_" + version));
  const auto scripts = WebGLLuaLzmaBundles::ReadLzma("login", "", WebGLSharedBuffers::Wrap(file, ""), "", true, false);
  // A script is known by its file name alone, in lower case: login/lib/Startup.lua becomes
  // "startup".
  EXPECT_THAT(scripts->GetAllAssetNames(), ElementsAre("startup", "login_strpool"));
  // The source begins with a UTF-8 byte order mark, which must not reach the scripts.
  EXPECT_EQ(AsText(*scripts->LoadLuaBytes("startup")), "return 1");
}

TEST_F(PackerTest, ASoundInThePackageBecomesAClip) {
  GameSources sources = game;
  sources["package/sounds/knock.wav"] = *ReadTextFile(MediaPath("tone.wav"));
  Boot(sources);
  const AudioClip* clip = Resources::Load<AudioClip>("sounds/knock");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Seconds(), 0.5f, 0.001f);
  EXPECT_EQ(clip->Channels(), 1);
}

TEST_F(PackerTest, ABundleListsTheDependenciesOfItsDependencies) {
  ExpectLog("不要使用任何依赖");
  Boot({{"content/a/a.prefab.json", R"({"components": {"Probe": {"prefab": "b.prefab", "sprite": "always.png"}}})"},
        {"content/b/b.prefab.json", R"({"components": {"Probe": {"prefab": "a.prefab", "sprite": "c.png"}}})"},
        {"content/c/c.png", PngFile(1, 1)},
        {"content/misc/bundle/always.png", PngFile(1, 1)}});
  // The prefabs of a and b refer to each other, so following the references must stop at the cycle
  // and leave a out of its own list. c is reached only through b. The picture in misc/bundle is
  // used directly by a and still isn't listed.
  EXPECT_THAT(WebGLAssetBundleManifest::GetABDepList("a"), ElementsAre("b", "c"));
}

TEST_F(PackerTest, EqualSourcesGiveEqualBytesAndAChangeGivesANewVersion) {
  ASSERT_TRUE(PackSources(game, folder / "one") && PackSources(game, folder / "two"));
  // Packing into two folders shows that neither the place nor the moment of packing finds its way
  // into the files.
  EXPECT_EQ(Snapshot(folder / "one"), Snapshot(folder / "two"));

  std::set<std::string> versions{PackSources(game, folder / "one")->version};
  // insert reports false for a version already in the set. The four changes must therefore differ
  // from the unchanged game and from one another, wherever the added file lies.
  for (const char* file : {"content/new/a.txt", "content/shaders/a.txt", "scripts/login/a.lua", "scripts/game/a.lua"}) {
    GameSources changed = game;
    changed[file] = "--";
    EXPECT_TRUE(versions.insert(PackSources(changed, folder / "one")->version).second) << file;
  }
}

TEST_F(PackerTest, AMistakeIsReportedByFilePlaceAndReasonAndLeavesTheOutputAlone) {
  Publish(game);
  const GameSources before = Snapshot(folder.Path());
  // Doubled braces are fmt's way to write single ones. The Probe sits on the first child, hence
  // places such as "children[0].components.Probe.cuont".
  const auto probe = [](const char* fields) {
    return fmt::format(R"({{"children": [{{"name": "X", "components": {{"Probe": {}}}}}]}})", fields);
  };
  struct Case {
    std::string file, content, message;
  };
  const std::string prefab = "content/x/x.prefab.json";
  // `count` is a uint8_t, so 256 is the smallest whole number above its range.
  const Case cases[] = {
      {prefab, "{\n\"name\": ,}", "line 2"},
      {prefab, R"({"name": "a", "name": "b"})", "twice"},
      {prefab, R"({"layer": "Up"})", "layer: there is no layer"},
      {prefab, R"({"components": {"Nothing": {}}})", "components.Nothing: there is no such type"},
      {prefab, probe(R"({"cuont": 1})"),
       "children[0].components.Probe.cuont: unknown field; known here: enabled, count"},
      {prefab, probe(R"({"bounds": {"middle": 1}})"), "Probe.bounds.middle: unknown field"},
      {prefab, probe(R"({"count": 256})"), "count: 256 does not fit"},
      {prefab, probe(R"({"count": "1"})"), "count: expected a number"},
      {prefab, probe(R"({"mode": "Half"})"), "none of Off, On"},
      {prefab, probe(R"({"tint": [1, 1]})"), "expected 4 numbers"},
      {prefab, probe(R"({"sprite": "missing.png"})"), "sprite: there is no asset"},
      {prefab, probe(R"({"sprite": "coin.png"})"), "add its folder"},
      {prefab, probe(R"({"mesh": "shop/coin.png"})"), "gives no Mesh"},
      {prefab, probe(R"({"links": [".", "Y"]})"), "links[1]: there is no object"},
      {prefab, probe(R"({"peer": "/"})"), "has no Probe"},
      {"package/x.prefab.json", probe(R"({"sprite": "shop/coin.png"})"), "the package cannot use"},
      {"content/x/cut.asset.json", R"({"TimelineAsset": {"tracks": [{"name": "A", "type": "Signal",
        "children": [{"name": "B"}]}]}})",
       "only a group track holds tracks"},
      {"content/x/cut.asset.json", R"({"TimelineAsset": {"tracks": [{"name": "A", "type": "Lights"}]}})",
       "none of Group, Animation"},
      {"content/x/x.png", "no picture", ""},
      {"content/x/x.ttf", "no font", "no TrueType"},
      {"package/x.wav", "no sound", ""},
      {"content/x/x.psd", "", "no use for"},
      {"content/x.txt", "", "must lie in a folder"},
      {"content/my things/x.txt", "", "letters, digits"},
      {"content/uis/shop/coin.png", PngFile(1, 1), "gives an asset \"coin.png\" too"},
      {"scripts/game/x.lua", "\nlocal = 1", "line 2"},
      {"scripts/game/startup.lua", "", "the same name"},
      {"scripts/elsewhere/x.lua", "", "no use for"},
      {"packs.json", R"({"all": ["uis/*", "nothing"]})", "all[1]: there is no bundle"},
  };
  for (const auto& [file, content, message] : cases) {
    // Adds the file, or replaces the one at that path, in a fresh copy of a game that packs
    // without error. Mistakes don't add up from case to case.
    GameSources broken = game;
    broken[file] = content;
    const std::string error = PackSources(broken, folder.Path()).Error();
    EXPECT_THAT(error, testing::AllOf(testing::StartsWith(file + ": "), HasSubstr(message)));
  }
  // The failed packs all aimed at the folder published above, which must still hold the same files
  // with the same bytes.
  EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST_F(PackerTest, NeverWritesOverItsSources) {
  WriteSources(game, folder / "cdn/game");
  // The three outputs are the source folder itself, a folder inside it, and a folder that contains
  // it.
  for (const char* out : {"cdn/game", "cdn/game/content/out", "."}) {
    EXPECT_FALSE(Pack::PackGame(folder / "cdn/game", folder / out)) << out;
  }
  EXPECT_EQ(Snapshot(folder / "cdn/game"), game);
}

}  // namespace
}  // namespace Quorvel
