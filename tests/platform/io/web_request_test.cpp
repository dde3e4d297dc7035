/*
 * Runs web requests against a test server that serves a folder of the fixture, which holds one
 * file of 3 MiB. A request shows its outcome only once frames run, so Finish runs frames until it
 * is done and hands it back for checking. Faults and redirects are set on the server before a
 * request is made, and the form test reads back the bodies that the server received.
 */
#include "platform/io/http/web_request.h"

#include <thread>

#include "platform/io/files.h"
#include "platform/io/http/web_form.h"
#include "platform/objects/loop/routine.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Engine {
namespace {

using Quorvel::TestServer;
using testing::HasSubstr;

// A timeout that is not meant to end any request here. The stall cases pass 1 instead, because a
// timeout is what they wait for.
constexpr int kPatient = 30;

class WebRequests : public EngineTest {
 protected:
  WebRequests() {
    // A period of 251 does not divide the usual block sizes, so a block that is lost, repeated or
    // misplaced changes the comparison.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i % 251);
    EXPECT_TRUE(WriteFile(folder / "cdn/big file", content));
  }

  // Takes the request over and gives it back, so that a test can make, finish and question it in
  // one expression.
  static WebRequest Finish(WebRequest request) {
    EXPECT_TRUE(RunUntil([&] { return request.IsDone(); }));
    return request;
  }

  void RedirectTo(const std::string& location) {
    // The location is captured by copy, as the handler runs long after this call has returned.
    server.OnRequest("/moved", [=](const auto&, auto& reply) { reply = {.status = 302, .location = location}; });
  }

  Bytes content = Bytes(3 << 20);
  TempFolder folder;
  // The order of these members matters: the server is built from the folder, and the URL below
  // from the server.
  TestServer server{folder / "cdn"};
  std::string fileUrl = server.ContentUrl() + "/big%20file";
};

// The URL is taken by value, so that the coroutine's frame keeps it across the wait. The body is
// written through a pointer, so it has to outlive the routine.
Routine Fetch(std::string url, Bytes* body) {
  WebRequest request = WebRequest::Get(url, kPatient);
  co_await request;
  *body = request.TakeBody();
}

TEST_F(WebRequests, ARoutineGetsRemoteAndLocalFiles) {
  const std::string path = folder / "cdn/big file";
  // The server's URL writes the space in the name as %20, while the two local forms carry it as it
  // is.
  for (const std::string& url : {fileUrl, "file://" + path, "jar:file://" + path}) {
    Bytes body;
    RoutineHost host;
    const RoutineId routine = host.Start(Fetch(url, &body));
    ASSERT_TRUE(RunUntil([&] { return !host.IsRunning(routine); }));
    EXPECT_TRUE(body == content) << url;
  }
}

TEST_F(WebRequests, TheOutcomeShowsOnlyInAFrame) {
  WebRequest request = WebRequest::Get("nonsense", kPatient);
  // Time passes but no frame runs, so even a request that fails at once must still look
  // unfinished.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(request.IsDone());
  EXPECT_EQ(Finish(std::move(request)).Outcome(), WebResult::ConnectionError);
}

TEST_F(WebRequests, TellsNetworkFailuresFromHttpErrors) {
  using enum TestServer::Fault;
  // Without a whole answer the result is a connection error, whether the server refuses, breaks
  // off or stalls. An answer that arrives with an error status is a protocol error.
  const std::tuple<TestServer::Fault, int, WebResult> cases[] = {
      {Refuse, kPatient, WebResult::ConnectionError}, {CutShort, kPatient, WebResult::ConnectionError},
      {Stall, 1, WebResult::ConnectionError},         {StallHalf, 1, WebResult::ConnectionError},
      {NotFound, kPatient, WebResult::ProtocolError}, {ServerError, kPatient, WebResult::ProtocolError},
  };
  for (const auto& [fault, timeout, outcome] : cases) {
    server.Behave();
    server.Fail("big", fault);
    const WebRequest request = Finish(WebRequest::Get(fileUrl, timeout));
    EXPECT_EQ(request.Outcome(), outcome) << "fault " << static_cast<int>(fault);
    EXPECT_FALSE(request.Error().empty());
  }
  EXPECT_EQ(Finish(WebRequest::Get(TestServer::DeadUrl(), kPatient)).Outcome(), WebResult::ConnectionError);
}

TEST_F(WebRequests, AStalledOrDroppedRequestHoldsUpNoOther) {
  server.Fail("/stall", TestServer::Fault::Stall);
  // Held in an optional so that it can be destroyed while unanswered; the second fetch then shows
  // that this leaves the others working.
  std::optional<WebRequest> stalled = WebRequest::Get(server.Url("/stall"), 0);
  EXPECT_TRUE(Finish(WebRequest::Get(fileUrl, kPatient)).Succeeded());
  stalled.reset();
  EXPECT_TRUE(Finish(WebRequest::Get(fileUrl, kPatient)).Succeeded());
}

TEST_F(WebRequests, ARedirectCannotReachLocalFiles) {
  // This redirect has to work first, or the failure below could come from redirects not being
  // followed at all.
  RedirectTo(fileUrl);
  EXPECT_EQ(Finish(WebRequest::Get(server.Url("/moved"), kPatient)).ReceivedBytes(), content.size());

  // The file really exists, so the refusal cannot be mistaken for a missing file.
  ASSERT_TRUE(WriteTextFile(folder / "secret", "secret"));
  RedirectTo("file://" + (folder / "secret").string());
  const WebRequest request = Finish(WebRequest::Get(server.Url("/moved"), kPatient));
  EXPECT_FALSE(request.Succeeded());
  EXPECT_EQ(request.Text(), "");
}

TEST_F(WebRequests, AFormIsMultipartOnceItHoldsAFile) {
  WebForm form;
  // With fields alone the form is sent as one escaped line: the space becomes %20 and the
  // ampersand %26.
  form.AddField("a b", "1&2");
  Finish(WebRequest::Post(server.ReportUrl(), form, kPatient));
  // Unescaped, the quote would end the file name early and the line break would start a header of
  // the sender's choosing. Both must arrive percent-encoded.
  form.AddBinaryData("file", AsBytes("x,y\r\n"), "evil\"\r\n.csv", "application/csv");
  Finish(WebRequest::Post(server.ReportUrl(), form, kPatient));

  const auto sent = server.Requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, "a%20b=1%262");
  // The boundary is the sender's choice, so the expected body takes it from this header, after the
  // first equals sign.
  const std::string type = sent[1].Header("content-type");
  ASSERT_THAT(type, testing::StartsWith("multipart/form-data; boundary="));
  EXPECT_EQ(sent[1].body,
            fmt::format("--{0}\r\nContent-Disposition: form-data; name=\"a b\"\r\n\r\n1&2\r\n"
                        "--{0}\r\nContent-Disposition: form-data; name=\"file\"; filename=\"evil%22%0D%0A.csv\"\r\n"
                        "Content-Type: application/csv\r\n\r\nx,y\r\n\r\n--{0}--\r\n",
                        type.substr(type.find('=') + 1)));
}

TEST_F(WebRequests, TheServerAnswersFromItsFolderAndNoFurther) {
  // The line break at the end of the file must not show up in the version that the server answers
  // with.
  ASSERT_TRUE(WriteTextFile(folder / "cdn/version.txt", "7_a\n"));
  ASSERT_TRUE(WriteTextFile(folder / "secret", "secret"));
  const std::string answer = Finish(WebRequest::Get(server.QueryUrl() + "?os=android", kPatient)).Text();
  EXPECT_THAT(answer, HasSubstr(R"("update_url":")" + server.ContentUrl() + '"'));
  EXPECT_THAT(answer, HasSubstr(R"("assets_info":{"version":"7_a"})"));
  // Decoded, the path is "../secret". That file was just written beside the served folder, so a
  // 404 means refusal and not absence.
  EXPECT_EQ(Finish(WebRequest::Get(server.ContentUrl() + "/%2e%2e%2fsecret", kPatient)).Status(), 404);
}

}  // namespace
}  // namespace Engine
