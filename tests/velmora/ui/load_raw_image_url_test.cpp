#include "velmora/ui/load_raw_image_url.h"

#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/files.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/layout/classic_layout.h"

namespace Velmora {
namespace {

class LoadRawImageURLTest : public EngineTest {
 protected:
  LoadRawImageURLTest() {
    // The pictures differ in size, 3 by 2 and 5 by 4, so a width alone tells which of them was
    // loaded.
    EXPECT_TRUE(WriteFile(Path("face.png"), EncodePng(Picture::Filled(3, 2, Color32::White()))));
    EXPECT_TRUE(WriteFile(Path("face.jpg"), EncodeJpeg(Picture::Filled(5, 4, Color32::White()))));
    EXPECT_TRUE(WriteFile(Path("words.png"), AsBytes("not a picture")));
  }

  std::string Path(const char* name) const { return (folder / name).string(); }
  // Gives null both for an image without a texture and for a texture that is not a Texture2D.
  Texture2D* Shown() const { return Cast<Texture2D>(image.GetTexture()); }

  TempFolder folder;
  // The server is built from the folder's path, so it must stay declared after the folder. The
  // files are written later, in the constructor's body, once these members exist.
  Quorvel::TestServer server{folder.Path().string()};
  SceneObject& object = *New<SceneObject>("Picture");
  RawImage& image = *object.AddComponent<RawImage>();
  LoadRawImageURL& loader = *object.AddComponent<LoadRawImageURL>();
};

TEST_F(LoadRawImageURLTest, ALocalFileIsReadAtOnceInTheFormatItsSignatureSays) {
  loader.SetAutoFitNativeSize(true);
  struct Case {
    const char* file;
    PixelFormat format;
    int width;
  };
  for (const auto& [file, format, width] :
       {Case{"face.png", PixelFormat::RGBA8, 3}, Case{"face.jpg", PixelFormat::RGB8, 5}}) {
    // Switched off before each load, so that finding the image enabled afterwards proves the
    // loader did it and not the round before.
    image.SetEnabled(false);
    loader.SetURL(Path(file));
    ASSERT_NE(Shown(), nullptr) << file;
    EXPECT_EQ(Shown()->Format(), format) << file;
    EXPECT_EQ(Shown()->wrapMode, TextureWrapMode::Clamp) << file;
    // The auto fit copies the picture's pixel width to the rectangle: 3 for the PNG, 5 for the
    // JPEG.
    EXPECT_EQ(image.GetRectTransform().SizeDelta().x, width) << file;
    EXPECT_TRUE(image.Enabled()) << file;
  }

  // A file that is no picture clears the image; one that cannot be read leaves it alone.
  loader.SetURL(Path("words.png"));
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(image.Enabled());
  // A good picture goes up first, so that the missing file has something to leave in place.
  loader.SetURL(Path("face.png"));
  ExpectLog("Load image from file failed");
  loader.SetURL(Path("missing.png"));
  EXPECT_NE(Shown(), nullptr);
}

TEST_F(LoadRawImageURLTest, ThePicturesShapeReachesTheAspectRatioFitterWhenAskedTo) {
  auto& fitter = *object.AddComponent<AspectRatioFitter>();
  fitter.SetAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
  // The width of 150 is what the fitter works from; the height of 10 is a start value that it must
  // replace with 150 / 1.25 = 120.
  image.GetRectTransform().SetSizeDelta({150, 10});
  loader.SetURL(Path("face.png"));
  EXPECT_FLOAT_EQ(fitter.AspectRatio(), 1) << "not asked";
  loader.SetAutoUpdateAspectRatio(true);
  loader.SetURL(Path("face.jpg"));
  EXPECT_FLOAT_EQ(fitter.AspectRatio(), 1.25f) << "5 by 4";
  EXPECT_FLOAT_EQ(image.GetRectTransform().Size().y, 120) << "the height follows the width";
}

TEST_F(LoadRawImageURLTest, OnlyTheWebAndFilesAreReachedAndTheNewestAddressWins) {
  server.Answer("face", std::string(AsText(EncodePng(Picture::Filled(4, 4, Color32::White())))));
  loader.SetURL(server.Url("/cdn/face"));
  // No frame runs between the two calls, so the second one arrives while the first download is
  // still pending.
  loader.SetURL(server.Url("/cdn/face"));
  ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
  EXPECT_EQ(Shown()->Width(), 4);
  EXPECT_EQ(server.RequestCount("face"), 1) << "the same address twice loads once";

  // The download of an address that has been replaced is dropped, and a refused address changes nothing itself.
  image.SetTexture(nullptr);
  loader.SetURL(server.Url("/cdn/face-again"));
  ExpectLog("Load image from url refused: jar:file://");
  ExpectLog("Load image from url refused: ftp://");
  loader.SetURL("jar:file://" + Path("face.png"));
  loader.SetURL("ftp://127.0.0.1/face.png");
  // The request must have reached the server before the frames are counted. Otherwise the null
  // check below could pass just because no answer had come yet.
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount("again") == 1; }));
  RunFrames(5);
  EXPECT_EQ(Shown(), nullptr);

  loader.SetURL("file://" + Path("face.jpg"));
  ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
  EXPECT_EQ(Shown()->Width(), 5);
}

TEST_F(LoadRawImageURLTest, EachNewPictureReplacesTheTextureMadeForTheOneBefore) {
  // The baseline is taken before the first load, so the later counts measure just the textures
  // that the loads add.
  const size_t before = ObjectTable::Count(Texture2D::kType);
  for (int round = 0; round < 10; ++round) {
    // Even rounds load the JPEG and odd ones the PNG, so each address differs from the last and is
    // loaded afresh. Ten loads that leaked would give before + 10.
    loader.SetURL(Path(round % 2 ? "face.png" : "face.jpg"));
    ASSERT_NE(Shown(), nullptr);
  }
  ObjectTable::Collect();
  EXPECT_EQ(ObjectTable::Count(Texture2D::kType), before + 1) << "only the picture shown is alive";
  loader.SetURL(Path("words.png"));
  ObjectTable::Collect();
  EXPECT_EQ(ObjectTable::Count(Texture2D::kType), before) << "a failed picture takes the old one down with it";

  server.Answer("face", std::string(AsText(EncodePng(Picture::Filled(4, 4, Color32::White())))));
  loader.SetURL(server.Url("/cdn/face"));
  ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
  // The reference dangles from here on, so a test may destroy the loader only as its last use of
  // it.
  Destroy(&loader);
  ObjectTable::Collect();
  EXPECT_EQ(ObjectTable::Count(Texture2D::kType), before) << "the last one goes with the loader";
}

TEST_F(LoadRawImageURLTest, FailedDownloadsAndEnablingFollowTheirOwnRules) {
  // A dead address is logged and keeps the picture; an answer that is no picture clears it.
  loader.SetURL(Path("face.png"));
  // Kept to compare identity: the failed download must leave this very texture, not an equal one
  // loaded again.
  Texture2D* local = Shown();
  ExpectLog("Load image from url failed: ");
  loader.SetURL(Quorvel::TestServer::DeadUrl() + "/face");
  ASSERT_TRUE(RunUntil([&] { return CountLog("Load image from url failed") > 0; }));
  EXPECT_EQ(Shown(), local);
  server.Fail("gone", Quorvel::TestServer::Fault::NotFound);
  loader.SetURL(server.Url("/cdn/gone"));
  ASSERT_TRUE(RunUntil([&] { return Shown() == nullptr; }));
  EXPECT_FALSE(image.Enabled());

  // Enabled without a picture: it loads its address, or with none hides the image.
  loader.SetEnabled(false);
  loader.SetURL(Path("face.png"));
  // Cleared after the address was set, so the picture seen below can only come from enabling the
  // loader.
  image.SetTexture(nullptr);
  loader.SetEnabled(true);
  EXPECT_NE(Shown(), nullptr);
  auto& bare = *New<SceneObject>("Bare")->AddComponent<RawImage>();
  bare.GetObject().AddComponent<LoadRawImageURL>();
  EXPECT_FALSE(bare.Enabled());

  // A loader destroyed while its download runs leaves everything as it was.
  server.Answer("late", std::string(AsText(EncodePng(Picture::Filled(2, 2, Color32::White())))));
  loader.SetURL(server.Url("/cdn/late"));
  // The face.png texture was on show until now and goes with its loader. A null at the end
  // therefore means that the late answer was not put up.
  Destroy(&loader);
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount("late") == 1; }));
  RunFrames(5);
  EXPECT_EQ(Shown(), nullptr);
}

}  // namespace
}  // namespace Velmora
