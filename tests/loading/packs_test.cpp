/*
 * Reads bundle packs and script packs, both sound and damaged, and checks what gets opened, what
 * stays cached and what is logged. Packs are either written by the library's own writer or
 * assembled field by field, which fixes the byte layout independently of that writer. Downloaded
 * puts each one in the cache under the key "path" and in a shared buffer, so a test can then see
 * whether a failed read also removed the cached copy.
 */
#include "foundation/packs/pack_file.h"
#include "loading/download/load_cache.h"
#include "loading/packs/lua_lzma_bundles.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/packs/pack_index.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive_writer.h"
#include "tests/support/content/content_test.h"

namespace Quorvel {
namespace {

class PackTest : public ContentTest {
 protected:
  PackTest() { Boot({}); }

  /// As RequestGetLzma leaves it: in a buffer, and in the data folder.
  static SharedBufferPtr Downloaded(Bytes file) {
    // The cache write has to come first, because the move below hands the bytes over to the
    // buffer.
    WebGLLoadCache::TryCacheBytesToFile("path", file);
    return WebGLSharedBuffers::Wrap(std::move(file), "download");
  }
  static bool IsStillCached() { return !WebGLLoadCache::TryGetCacheFilePath("path").empty(); }

  static std::unique_ptr<LuaLzmaBundle> ReadScripts(Bytes file, bool useFixedSize = false) {
    // The result is null when the pack is refused, which the tests use as a truth value.
    return WebGLLuaLzmaBundles::ReadLzma("scripts", "x", Downloaded(std::move(file)), "path", useFixedSize, true);
  }

  const Bytes bundle = *ArchiveWriter("empty").Finish();
};

TEST_F(PackTest, ReadsAStoredPackOfBundlesWrittenByHand) {
  const auto size = static_cast<int32_t>(bundle.size());
  ByteWriter file;
  // The first number is the whole file's length: a 12 byte header, 4 bytes for the index size, a
  // 12 byte index, the 3 byte gap and the bundle. The index entry takes 2 + 2 + 4 + 4 = 12 bytes,
  // and its offset of 3 counts from the end of the index, past "gap".
  file.Int32(12 + 4 + 12 + 3 + size).Int32(0).Int32(0);
  file.Int32(12).Int16(2).Text("ab").Int32(3).Int32(size).Text("gap").Append(bundle);
  EXPECT_TRUE(WebGLLzmaBundles::ReadLzmaAndLoadAB("pack", "x", Downloaded(file.Take()), "path"));
  EXPECT_TRUE(WebGLBundleCache::IsExistsBundle("ab"));
}

TEST_F(PackTest, ABundleThatCannotBeOpenedIsSkippedAndLeavesNoDeadEntry) {
  ExpectLog("bad in pack is not a bundle");
  const PackEntry entries[] = {{"bad", AsBytes("rubbish")}, {"good", bundle}};
  const int cachedBefore = WebGLBundleCache::totalAbCount;
  // One bad entry makes the whole read report failure and drops the cached file, yet the good
  // bundle is still opened. The count rises by one, not two.
  EXPECT_FALSE(WebGLLzmaBundles::ReadLzmaAndLoadAB(
      "pack", "x", Downloaded(WritePack(WritePackIndex(entries, NameLength::Int16))), "path"));
  EXPECT_TRUE(WebGLBundleCache::IsExistsBundle("good"));
  EXPECT_EQ(WebGLBundleCache::totalAbCount, cachedBefore + 1);
  EXPECT_FALSE(IsStillCached());
}

TEST_F(PackTest, ABackgroundReadOpensThreeNewBundlesAFrame) {
  std::vector<PackEntry> entries;
  // "shaders" takes no place in the limit of three: the frames open 1, 2, 3, then 4, 5, 6, then 7.
  // Were it counted, 6 would still be missing after two frames.
  for (const char* name : {"1", "2", "shaders", "3", "4", "5", "6", "7"}) entries.push_back({name, bundle});
  std::vector<bool> answers;
  const auto read = [&](Bytes file) {
    WebGLLzmaBundles::AsyncReadLzmaAndLoadAB("pack", "x", Downloaded(std::move(file)), "path",
                                             [&](bool success) { answers.push_back(success); });
  };
  read(WritePack(WritePackIndex(entries, NameLength::Int16)));
  RunFrames(2);
  EXPECT_TRUE(answers.empty() && WebGLBundleCache::IsExistsBundle("6") && !WebGLBundleCache::IsExistsBundle("7"));
  RunFrames(1);

  ExpectLog("大小不一致");
  // A pack of the wrong size is refused within the call, so its answer arrives without another
  // frame.
  read(ToBytes("short"));
  EXPECT_THAT(answers, testing::ElementsAre(true, false));
}

TEST_F(PackTest, RefusesDamagedScriptPacksAndForgetsTheirCopies) {
  ExpectLog("[WebGLLuaLzmaBundles] ReadLzma Fail");
  const auto entry = [](int32_t offset, int32_t size) {
    // One entry is 4 + 1 + 4 + 4 = 13 bytes: name length, name, offset and size. The sound pack
    // therefore declares 13, and the overlapping pair declares 26.
    return ByteWriter().SizedText("s").Int32(offset).Int32(size).Take();
  };
  const auto pack = [](const Bytes& index, int32_t indexSize) {
    return WritePack(ByteWriter().Int32(indexSize).Append(index).Text(std::string(100, '-')).View());
  };
  const Bytes sound = pack(entry(0, 100), 13);
  // Accepting the undamaged pack first shows that the cases below fail because of their damage and
  // not because of how `pack` builds them.
  ASSERT_TRUE(ReadScripts(sound));

  const std::pair<const char*, Bytes> cases[] = {
      {"cut short", Bytes(sound.begin(), sound.end() - 1)},
      {"index longer than the payload", pack(entry(0, 100), 500)},
      {"negative index size", pack(entry(0, 100), -1)},
      {"index ends inside an entry", pack(entry(0, 100), 9)},
      {"script runs over the end", pack(entry(1, 100), 13)},
      {"negative offset", pack(entry(-1, 1), 13)},
      {"negative size", pack(entry(0, -1), 13)},
      {"overlapping scripts", pack(ByteWriter().Append(entry(0, 100)).Append(entry(0, 100)).Take(), 26)},
  };
  for (const auto& [why, file] : cases) {
    EXPECT_FALSE(ReadScripts(file)) << why;
    EXPECT_FALSE(IsStillCached()) << why;
  }
}

TEST_F(PackTest, ServesEachScriptOnceAndShrinksAsTheyAreUsed) {
  // Larger than the buffer that script packs share.
  const std::string huge(3'000'000, 'h'), half(5000, 'a'), rest(4999, 'c');
  const PackEntry entries[] = {
      {"huge", AsBytes(huge)}, {"a", AsBytes(half)}, {"b", AsBytes("b")}, {"c", AsBytes(rest)}};
  const auto pack = ReadScripts(WritePack(WritePackIndex(entries, NameLength::Int32)));
  const auto load = [&](const char* name) { return std::string(AsText(pack->LoadLuaBytes(name).value())); };
  // The index size field takes 4 bytes, the entry for "huge" 4 + 4 + 8 = 16, and the three entries
  // with one-letter names 13 each.
  constexpr size_t kIndex = 4 + 16 + 3 * 13;

  EXPECT_EQ(load("huge"), huge);
  pack->TryCompactionBuffer();
  EXPECT_GT(pack->BufferLength(), huge.size()) << "not before the shared buffer is given back";
  pack->ReleaseLoadedBuffer(DestroyType::Delay);
  EXPECT_EQ(load("a"), half);
  pack->TryCompactionBuffer();
  // Without "huge", the scripts hold 5000 + 1 + 4999 = 10000 bytes. Using "a" frees 5000, exactly
  // half, so nothing moves; "b" makes it 5001 and the buffer shrinks to the 4999 bytes of "c",
  // which must still load correctly afterwards.
  EXPECT_EQ(pack->BufferLength(), kIndex + 10000) << "exactly half is not enough";
  EXPECT_EQ(load("b"), "b");
  pack->TryCompactionBuffer();
  EXPECT_EQ(pack->BufferLength(), kIndex + 4999);
  EXPECT_EQ(load("c"), rest);

  ExpectLog("重复加载lua文件，a");
  ExpectLog("other 不在scripts包里");
  // The first load yields nothing, so `||` goes on to the second, and both expected messages are
  // logged.
  EXPECT_FALSE(pack->LoadLuaBytes("a") || pack->LoadLuaBytes("other"));
}

}  // namespace
}  // namespace Quorvel
