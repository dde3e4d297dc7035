#include "tools/serve/web_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/io/files.h"
#include "platform/io/http/url.h"

namespace Quorvel::Serve {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kHost = "127.0.0.1";
constexpr std::string_view kContentPrefix = "/cdn/";
constexpr std::string_view kSummaryPrefix = "/json/";
/// Where profile reports go; the summaries made of them are published under kSummaryPrefix.
constexpr std::string_view kProfileReportPath = "/profile/report";
constexpr size_t kLongestLoggedReport = 400;

const Reply kNotFound{.status = 404, .body = "not found\n"};

/// Read for each query, so that content packed anew reaches the next start without a restart of the server.
std::string VersionList(const std::string& cdnFolder) {
  const auto text = Engine::ReadTextFile(cdnFolder + "/version.txt");
  return text ? text->substr(0, text->find_first_of("\r\n")) : std::string();
}

Reply AnswerQuery(const WebService& service) {
  const std::string origin = fmt::format("http://{}:{}", kHost, service.port);
  Json answer;
  answer["param_list"]["update_url"] = origin + "/cdn";
  answer["param_list"]["report_url"] = origin + "/report";
  answer["param_list"]["client_ip"] = kHost;
  answer["version_info"]["assets_info"]["version"] = VersionList(service.cdnFolder);
  answer["game_server"] = {{"host", kHost}, {"ws_port", service.port}, {"tcp_port", service.gameTcpPort}};
  return {.body = answer.dump(-1, ' ', false, Json::error_handler_t::replace), .contentType = "application/json"};
}

Reply ServeFile(const std::string& cdnFolder, std::string_view name) {
  const auto path = Engine::PathInside(cdnFolder, name);
  if (!path) return kNotFound;
  auto content = Engine::ReadTextFile(*path);
  if (!content) return kNotFound;
  return {.body = std::move(*content), .contentType = "application/octet-stream"};
}

/// A step report as its line of fields; anything larger by its size.
std::string DescribeReport(const std::string& body) {
  if (body.size() > kLongestLoggedReport) return fmt::format("{} bytes", body.size());
  std::string line = Engine::PercentDecode(body);
  std::ranges::replace_if(
      line, [](unsigned char c) { return c < ' '; }, ' ');
  return line;
}

/// The part named "file" of a multipart form: its file name and its bytes.
std::optional<std::pair<std::string, std::string>> UploadedFile(const Request& request) {
  const std::string type = request.Header("content-type");
  constexpr std::string_view kBoundary = "boundary=";
  const size_t at = type.find(kBoundary);
  if (!type.starts_with("multipart/form-data") || at == std::string::npos) return std::nullopt;
  const std::string delimiter = "--" + type.substr(at + kBoundary.size());
  const std::string& body = request.body;
  for (size_t part = body.find(delimiter); part != std::string::npos;) {
    const size_t headersStart = part + delimiter.size() + 2;
    const size_t headersEnd = body.find("\r\n\r\n", headersStart);
    if (headersEnd == std::string::npos) break;
    const size_t next = body.find("\r\n" + delimiter, headersEnd);
    if (next == std::string::npos) break;
    const std::string_view headers(body.data() + headersStart, headersEnd - headersStart);
    constexpr std::string_view kFileName = "filename=\"";
    const size_t name = headers.find(kFileName);
    if (headers.find("name=\"file\"") != std::string_view::npos && name != std::string_view::npos) {
      const size_t nameEnd = headers.find('"', name + kFileName.size());
      if (nameEnd == std::string_view::npos) break;
      return std::pair{std::string(headers.substr(name + kFileName.size(), nameEnd - name - kFileName.size())),
                       body.substr(headersEnd + 4, next - headersEnd - 4)};
    }
    part = next + 2;
  }
  return std::nullopt;
}

}  // namespace

Reply WebService::Handle(const Request& request) const {
  if (request.method == "GET") {
    if (request.path == "/query") return AnswerQuery(*this);
    if (request.path.starts_with(kContentPrefix)) {
      return ServeFile(cdnFolder, std::string_view(request.path).substr(kContentPrefix.size()));
    }
    if (request.path.starts_with(kSummaryPrefix) && !reportFolder.empty()) {
      // The report service answers a summary file that no device has made yet with these very words.
      const Reply file = ServeFile(reportFolder, std::string_view(request.path).substr(kSummaryPrefix.size()));
      return file.status == kNotFound.status ? Reply{.status = kNotFound.status, .body = "Not Found"} : file;
    }
  } else if (request.path == "/report" || request.path == kProfileReportPath) {
    if (auto file = UploadedFile(request)) {
      // The name comes from outside: it must stay inside the folder.
      const auto path = reportFolder.empty() ? std::nullopt : Engine::PathInside(reportFolder, file->first);
      if (!reportFolder.empty() && (!path || !Engine::WriteTextFile(*path, file->second))) {
        return {.status = 400, .body = "bad report file\n"};
      }
      log(fmt::format("report file: {}, {} bytes", file->first, file->second.size()));
      return {.body = "ok"};
    }
    log("report: " + DescribeReport(request.body));
    return {.body = "ok"};
  }
  return kNotFound;
}

}  // namespace Quorvel::Serve
