#include "foundation/packs/pack_file.h"
#include "foundation/packs/section_table.h"
#include "foundation/packs/string_table.h"
#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/loop/time.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Buffers = WebGLSharedBuffers;
using testing::HasSubstr;

constexpr std::string_view kPayload = "a payload that is long enough to be worth compressing, compressing, compressing";

class PacksTest : public EngineTest {
 protected:
  PacksTest() { Buffers::Initialize(); }
  ~PacksTest() override {
    Buffers::OnGameStop();
    ProfileHooks::listener = nullptr;
  }

  static SharedBufferPtr Download(const Bytes& file) {
    SharedBufferPtr buffer = Buffers::Allocate(BufferSizeType::CompressBr, "download");
    std::ranges::copy(file, buffer->bytes.begin());
    buffer->length = file.size();
    return buffer;
  }

  static void UpdateAfter(float seconds) {
    Time::AdvanceClock(seconds);
    SRPTime::Update();
    for (int frame = 0; frame < 10; ++frame) Buffers::Update();
  }
};

Bytes Ints(std::initializer_list<int32_t> numbers, std::string_view tail = {}) {
  ByteWriter writer;
  for (const int32_t number : numbers) writer.Int32(number);
  return writer.Text(tail).Take();
}

TEST_F(PacksTest, BuffersAreReusedByExactSizeAndKeptAsAsked) {
  SRPTime::Update();
  const SharedBufferPtr delayed = Buffers::Allocate(100, "first");
  Buffers::Release(delayed, DestroyType::Delay);
  const SharedBufferPtr inUse = Buffers::Allocate(101, "other size");
  EXPECT_EQ(Buffers::Allocate(100, "second"), delayed);
  Buffers::Release(delayed, DestroyType::Delay);
  Buffers::Release(Buffers::Allocate(1000, "kept"), DestroyType::DonotDestory);
  Buffers::Release(Buffers::Allocate(5, "at once"), DestroyType::Immediate);

  UpdateAfter(59);
  EXPECT_EQ(Buffers::TotalBufferSize(), 1201);
  UpdateAfter(2);
  EXPECT_EQ(Buffers::TotalBufferSize(), 1101);
  Buffers::Release(Buffers::Allocate(7, "unused"), DestroyType::Delay);
  Buffers::DestroyAllUnused();
  EXPECT_EQ(Buffers::TotalBufferSize(), 1101);
  EXPECT_EQ(Buffers::UsingBufferSize(), 101);
  EXPECT_EQ(Buffers::AllocatedSize(), 1213);
}

TEST_F(PacksTest, StrayReleasesLeaveTheCountersAlone) {
  const SharedBufferPtr wrapped = Buffers::Wrap({1, 2, 3}, "wrapped");
  Buffers::Release(wrapped, DestroyType::Delay);
  ExpectLog("BigBug!!!: 重复释放: wrapped, Destroy");
  Buffers::Release(wrapped, DestroyType::Delay);

  const SharedBufferPtr fromBeforeRestart = Buffers::Allocate(100, "old");
  Buffers::OnGameStop();
  Buffers::Release(fromBeforeRestart, DestroyType::Immediate);
  EXPECT_EQ(Buffers::UsingBufferSize(), 0);
  EXPECT_EQ(Buffers::TotalBufferSize(), 0);
}

TEST_F(PacksTest, TheMemoryProfileGetsTheHistoryOfBuffers) {
  struct : ProfileListener {
    bool IsMemoryProfileOpen() const override { return true; }
    void AddMemoryLog(Text text) override { log = text; }
    std::string log;
  } profile;
  ProfileHooks::listener = &profile;
  Buffers::SetBufferSize(BufferSizeType::AssetBundle, 2 << 20);
  Buffers::SetBufferSize(BufferSizeType::AssetBundle, 0);
  Buffers::Allocate(BufferSizeType::AssetBundle, "held");
  Buffers::Release(Download({}), DestroyType::Delay);
  Buffers::TryCompleteLoginLog();
  EXPECT_THAT(profile.log, HasSubstr("]【设置】 sizeType=AssetBundle, size=0m\n"));
  EXPECT_THAT(profile.log, HasSubstr("]【分配】name=download, size=3m, using=5m, total=5m, allocated=5m\n"));
  EXPECT_THAT(profile.log, testing::EndsWith("\n正在使用:\nheld, 2m\n\n池中但未释放:\ndownload, 3m, Delay\n"));
}

TEST_F(PacksTest, OnlySomePacksHonourTheFlag) {
  const Bytes stored = Ints({15, 0, 3}, "abc");
  EXPECT_EQ(WritePack(AsBytes("abc"), PackEncoding::Stored), stored);
  const SharedBufferPtr download = Download(stored);
  const Result<OpenedPack> inPlace = OpenPack(download, {.encoding = PackEncoding::AsFlagged});
  EXPECT_EQ(inPlace->buffer, download);
  EXPECT_EQ(AsText(inPlace->Payload()), "abc");
  EXPECT_FALSE(OpenPack(stored));

  Bytes unflagged = WritePack(AsBytes(kPayload));
  unflagged[4] = 0;
  EXPECT_EQ(AsText(OpenPack(unflagged)->Payload()), kPayload);
}

TEST_F(PacksTest, APayloadTakesItsClassOfBufferWhenItFits) {
  const PackOptions options{.sizeType = BufferSizeType::LuaDecompressBr};
  const SharedBufferPtr download = Download(WritePack(AsBytes(kPayload)));
  const Result<OpenedPack> small = OpenPack(download, options);
  EXPECT_EQ(AsText(small->Payload()), kPayload);
  EXPECT_EQ(small->buffer->sizeType, BufferSizeType::LuaDecompressBr);
  EXPECT_EQ(download->state, Buffers::State::Free);

  const Bytes large((1 << 20) + 1, 'x');
  EXPECT_EQ(OpenPack(WritePack(large), options)->buffer->bytes, large);
}

TEST_F(PacksTest, AHostsCopySparesTheDecompressionUnlessItFails) {
  for (const bool isCopyGood : {true, false}) {
    const auto loadCopy = [&](SharedBuffer& payload) {
      std::ranges::fill(payload.Span(), 'c');
      if (!isCopyGood) payload.length = 1;
      return isCopyGood;
    };
    const Result<OpenedPack> pack = OpenPack(WritePack(AsBytes("abc")), {.loadCopy = loadCopy});
    EXPECT_EQ(AsText(pack->Payload()), isCopyGood ? "ccc" : "abc");
    EXPECT_EQ(pack->wasDecompressed, !isCopyGood);
  }
}

TEST_F(PacksTest, ADamagedPackIsRefusedAndLeaksNoBuffer) {
  const Bytes good = WritePack(AsBytes(kPayload));
  const std::string_view stream = AsText(good).substr(12);
  const int total = static_cast<int>(good.size());
  const int size = static_cast<int>(kPayload.size());
  for (const auto& [file, error] : std::initializer_list<std::pair<Bytes, const char*>>{
           {Bytes(11), "no valid header"},
           {Ints({total, 2, size}, stream), "no valid header"},
           {Ints({total, 1, -1}, stream), "no valid header"},
           {Ints({total, 1, 104857600}, stream), "no valid header"},
           {Ints({total + 1, 1, size}, stream), "but its header says"},
           {Ints({total, 1, size + 1}, stream), "decompresses to"},
           {Ints({total, 1, size - 1}, stream), "cannot be decompressed"},
           {Ints({total - 5, 1, size}, stream.substr(0, stream.size() - 5)), "cannot be decompressed"}}) {
    const Result<OpenedPack> pack = OpenPack(Download(file), {.sizeType = BufferSizeType::ABDecompressBr});
    EXPECT_THAT(pack.Error(), HasSubstr(error));
    EXPECT_EQ(Buffers::UsingBufferSize(), 0) << error;
  }
}

TEST_F(PacksTest, SectionsLieInsideTheirData) {
  const Bytes data = Ints({3, 0, 2, 2, 0, 2, 1}, "abc");
  EXPECT_EQ(WriteSectionTable(std::vector{ToBytes("ab"), Bytes{}, ToBytes("c")}), data);
  const Result<SectionTable> table = ReadSectionTable(data);
  ASSERT_EQ(table->sections.size(), 3u);
  EXPECT_EQ(AsText(table->sections[2].bytes), "c");
  EXPECT_EQ(table->sections[2].position, 30u);
  EXPECT_EQ(ReadSectionTable(Ints({-4}))->count, -4);
  // A reader that knows fewer sections does not look at the rest.
  const Bytes longer = Ints({2, 0, 1, 1 << 20, 1}, "a");
  EXPECT_FALSE(ReadSectionTable(longer));
  EXPECT_EQ(ReadSectionTable(longer, 1)->sections.size(), 1u);

  for (const Bytes& bad : {Bytes{}, Ints({INT32_MAX}), Ints({1, -4, 1}, "a"), Ints({1, 0, -1}, "a"),
                           Ints({1, 1, 1}, "a"), Ints({1, INT32_MAX, INT32_MAX}, "a")}) {
    EXPECT_FALSE(ReadSectionTable(bad)) << testing::PrintToString(bad);
  }
}

TEST_F(PacksTest, AStringTableOwnsItsTextAndChecksItsOffsets) {
  StringTableWriter writer;
  for (const char* text : {"ab", "", "ab", "中"}) writer.Add(text);
  EXPECT_EQ(writer.Write(), Ints({3, 12, 14, 14}, "ab中"));

  StringTable table = *StringTable::Read(writer.Write(), "strings");
  for (const auto& [id, text] : {std::pair{-1, ""}, {0, "ab"}, {1, ""}, {2, "中"}, {3, ""}})
    EXPECT_EQ(table.Get(id), text);
  table = {};
  EXPECT_EQ(Buffers::TotalBufferSize(), 0);

  for (const Bytes& bad :
       {Bytes{}, Ints({-1}), Ints({9, 0}), Ints({1, 6}, "a"), Ints({1, -1}), Ints({2, 9, 8}, "ab")}) {
    EXPECT_FALSE(StringTable::Read(bad, "strings")) << testing::PrintToString(bad);
  }
}

}  // namespace
}  // namespace Quorvel
