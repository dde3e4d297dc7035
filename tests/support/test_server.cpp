/*
 * Runs the development server with a hook that passes each request through Intercept. There the
 * request is logged, matching hooks change the reply in the order they were added, and then at
 * most one fault spoils it. Tests change the lists from their own thread while Intercept runs on
 * the server's, so one mutex guards them all.
 */
#include "tests/support/test_server.h"

#include <fmt/format.h>

#include "tools/serve/server.h"

namespace Quorvel {
namespace {

using Delivery = Serve::Reply::Delivery;

bool Matches(const Serve::Request& request, std::string_view pathPart) {
  return request.path.find(pathPart) != std::string::npos;
}

void Spoil(Serve::Reply& reply, TestServer::Fault fault) {
  using enum TestServer::Fault;
  switch (fault) {
    case Refuse: reply.delivery = Delivery::Refuse; break;
    case Stall: reply.delivery = Delivery::Stall; break;
    case StallHalf: reply.delivery = Delivery::StallHalf; break;
    case CutShort: reply.delivery = Delivery::CutShort; break;
    case NotFound: reply = {.status = 404, .body = "not found\n"}; break;
    case ServerError: reply = {.status = 500, .body = "server error\n"}; break;
    // The body itself is halved and the delivery stays as it was; 5 bytes become 2.
    case Truncated: reply.body.resize(reply.body.size() / 2); break;
    case Altered:
      // XOR with a nonzero constant changes each byte it touches and keeps the length. Of 5 bytes,
      // those at 2, 3 and 4 change.
      for (size_t i = reply.body.size() / 2; i < reply.body.size(); ++i) reply.body[i] ^= 0x5a;
      break;
  }
}

}  // namespace

// Members are built in the order of their declaration, so the mutex, the lists and `reports_`
// exist before the server whose hook uses them.
TestServer::TestServer(const std::string& cdnFolder)
    : server_(std::make_unique<Serve::Server>(
          Serve::ServerOptions{.cdnFolder = cdnFolder,
                               .reportFolder = reports_.Path().string(),
                               .hook = [this](const auto& request, auto& reply) { Intercept(request, reply); }})) {}

// Defined here because the header only declares Serve::Server, and unique_ptr needs the full type
// to delete it.
TestServer::~TestServer() = default;

// A port that was free a moment ago could go to a test running alongside; this one is never handed out.
std::string TestServer::DeadUrl() { return "http://127.0.0.1:1"; }

std::string TestServer::Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", Port(), path); }

uint16_t TestServer::Port() const { return server_->Port(); }

uint16_t TestServer::GameTcpPort() const { return server_->GameTcpPort(); }

void TestServer::Fail(std::string pathPart, Fault fault, int times) {
  const std::lock_guard lock(mutex_);
  faults_.push_back({std::move(pathPart), fault, times});
}

void TestServer::Answer(std::string pathPart, std::string body) {
  // Replaces the whole reply, with whatever earlier hooks made of it; a hook added later can still
  // change it.
  OnRequest(std::move(pathPart),
            [body = std::move(body)](const Serve::Request&, Serve::Reply& reply) { reply = {.body = body}; });
}

void TestServer::OnRequest(std::string pathPart, Serve::ReplyHook hook) {
  const std::lock_guard lock(mutex_);
  hooks_.push_back({std::move(pathPart), std::move(hook)});
}

void TestServer::Behave() {
  const std::lock_guard lock(mutex_);
  faults_.clear();
  hooks_.clear();
}

std::vector<Serve::Request> TestServer::Requests(std::string_view pathPart) const {
  const std::lock_guard lock(mutex_);
  std::vector<Serve::Request> matching;
  for (const Serve::Request& request : requests_) {
    if (Matches(request, pathPart)) matching.push_back(request);
  }
  return matching;
}

void TestServer::ClearRequests() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
}

void TestServer::Intercept(const Serve::Request& request, Serve::Reply& reply) {
  // Held while the hooks run, and not recursive: a hook must not call Fail, Requests or another
  // method that locks.
  const std::lock_guard lock(mutex_);
  requests_.push_back(request);
  for (const Hook& hook : hooks_) {
    if (Matches(request, hook.pathPart)) hook.change(request, reply);
  }
  for (PlannedFault& planned : faults_) {
    // A fault whose turns are used up stays in the list and is passed over, so a later one that
    // matches can act.
    if (planned.turnsLeft > 0 && Matches(request, planned.pathPart)) {
      --planned.turnsLeft;
      return Spoil(reply, planned.fault);
    }
  }
}

}  // namespace Quorvel
