/*
 * Tests Base64, the two compressors and URL handling on fixed values, with no fixture and no
 * frames to run. Where an encoding has one right form the expected text is written out; compressed
 * streams are judged only by what they decode to. The Base64 and compression decoders must also
 * refuse bad input, which shows as a result that converts to false.
 */
#include <gtest/gtest.h>

#include "platform/io/compression.h"
#include "platform/io/digests.h"
#include "platform/io/http/url.h"

namespace Engine {
namespace {

TEST(Base64, MatchesTheStandardAndRefusesTheRest) {
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}};
  for (const auto& [plain, encoded] : pairs) {
    EXPECT_EQ(EncodeBase64(AsBytes(plain)), encoded);
    EXPECT_EQ(*DecodeBase64(encoded), ToBytes(plain));
  }
  // Spaces and line breaks are skipped wherever they stand: "Zm9v" gives "foo" and "Yg==" gives
  // "b".
  EXPECT_EQ(*DecodeBase64(" Zm9v\r\nYg==\n"), ToBytes("foob"));
  // In turn: padding too short, a lone character with too few bits for a byte, padding alone, data
  // after padding, padding inside a group, and the URL alphabet's own two signs.
  for (const char* bad : {"Zg=", "Z===", "====", "Zg==Zg==", "Z=g=", "Zm-_"}) EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(Compression, DecodersStayInsideTheBufferAndNeedTheWholeStream) {
  Bytes data;
  // The largest product, 19999 squared or 399960001, still fits an int.
  for (int i = 0; i < 20000; ++i) data.push_back(static_cast<uint8_t>(i * i % 251));
  const std::pair<Bytes, decltype(&DecompressBrotli)> codecs[] = {{CompressBrotli(data), &DecompressBrotli},
                                                                  {CompressLzma(data), &DecompressLzma}};
  for (const auto& [stream, decompress] : codecs) {
    // The nine spare bytes show that the returned size is the data's and not the buffer's; one
    // byte too few must be a failure, not a shortened result.
    Bytes exact(data.size()), roomy(data.size() + 9), tight(data.size() - 1);
    EXPECT_EQ(decompress(stream, exact).ValueOr(0), data.size());
    EXPECT_EQ(exact, data);
    EXPECT_EQ(decompress(stream, roomy).ValueOr(0), data.size());
    EXPECT_FALSE(decompress(stream, tight));
    EXPECT_FALSE(decompress(ByteSpan(stream).first(stream.size() - 2), roomy));
    EXPECT_FALSE(decompress({}, roomy));
  }
}

TEST(Compression, ReadsForeignLzmaWhateverDictionaryItAsksFor) {
  // "walk walk walk" from another encoder, with the dictionary size raised to 4 GiB.
  const Bytes stream = {0x5d, 0xff, 0xff, 0xff, 0xff, 0x00, 0x3b, 0x98, 0x49, 0xdb, 0x6b,
                        0x4e, 0x68, 0x45, 0x86, 0xdf, 0xff, 0xff, 0xe9, 0xf2, 0x00, 0x00};
  Bytes output(64);
  // A failure becomes size 0 and so an empty text, which cannot match.
  output.resize(DecompressLzma(stream, output).ValueOr(0));
  EXPECT_EQ(AsText(output), "walk walk walk");
}

TEST(Url, FindsTheHostThatARequestWouldReach) {
  const auto url = Url::Parse("WSS://[::1]/chat?room=1#top");
  ASSERT_TRUE(url);
  // The scheme is lowered, the brackets leave the host, the port comes from the scheme, and the
  // fragment is dropped.
  EXPECT_EQ(std::tie(url->scheme, url->host, url->port, url->target), std::tuple("wss", "::1", 443, "/chat?room=1"));

  for (const char* local : {"http://localhost:80", "http://127.8.0.1/a", "ws://[::1]:9"}) {
    EXPECT_TRUE(Url::Parse(local)->IsLoopback()) << local;
  }
  // Here the loopback name is only the start of a longer host, the user part before the @, or a
  // piece of the path.
  for (const char* remote :
       {"http://127.0.0.1.example.com", "http://localhost@example.com", "http://a.com/localhost"}) {
    EXPECT_FALSE(Url::Parse(remote)->IsLoopback()) << remote;
  }
  for (const char* other : {"", "example.com", "file:///etc/passwd", "jar:file:///a", "ws://a", "http://a:99999"}) {
    EXPECT_FALSE(IsHttpUrl(other)) << other;
  }
}

TEST(Url, EscapesOnceInEachDirection) {
  EXPECT_EQ(PercentEncode("a&b=c+é~"), "a%26b%3Dc%2B%C3%A9~");
  // Decoding runs once, so "%2541" becomes "%41" and not "A". A plus stays a plus, and broken
  // escapes pass through unchanged.
  EXPECT_EQ(PercentDecode("%2541+%c3%A9%4%zz%"), "%41+é%4%zz%");
}

}  // namespace
}  // namespace Engine
