#pragma once

#include <functional>
#include <map>
#include <string>

namespace Quorvel::Serve {

struct Request {
  /// The value of a header, by its lower-case name; empty when it was not sent.
  std::string Header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }

  std::string method;
  std::string path;   ///< Percent-decoded, without the query.
  std::string query;  ///< As it was sent, without the "?".
  std::map<std::string, std::string> headers;
  std::string body;
};

struct Reply {
  /// How the reply goes onto the wire. All but the first are there to try clients against a bad network.
  enum class Delivery {
    Whole,
    Refuse,     ///< Reset the connection without a word.
    Stall,      ///< Say nothing and keep the connection open.
    CutShort,   ///< Announce the whole body, send half of it and close.
    StallHalf,  ///< Announce the whole body, send half of it and keep the connection open.
  };

  int status = 200;
  std::string body = {};
  std::string contentType = "text/plain; charset=utf-8";
  std::string location = {};  ///< Where a redirect leads.
  Delivery delivery = Delivery::Whole;
};

/// Sees each request with the reply it is about to get, and may change that reply. Runs on the server's thread.
using ReplyHook = std::function<void(const Request&, Reply&)>;

}  // namespace Quorvel::Serve
