/*
 * Links the game with the installed host page in both directions. Calls go straight to the page
 * and give an empty value or 0 when there is none. Messages to the game wait in a queue until
 * `DeliverMessages` hands them to receivers by object name. Installing a page drops the waiting
 * messages but keeps the receivers.
 */
#include "hosts/seams/host_page.h"

#include <deque>
#include <map>

namespace Quorvel {
namespace {

struct Message {
  std::string object;
  std::string method;
  std::string text;
};

std::unique_ptr<HostPage> installed;
std::map<std::string, HostPage::Receiver, std::less<>> receivers;
std::deque<Message> waiting;

}  // namespace

void HostPage::Install(std::unique_ptr<HostPage> page) {
  installed = std::move(page);
  waiting.clear();
}

bool HostPage::IsPresent() { return installed != nullptr; }

HostValue HostPage::Call(std::string_view function, std::initializer_list<HostValue> args) {
  return Call(function, HostArgs(args.begin(), args.size()));
}

HostValue HostPage::Call(std::string_view function, HostArgs args) {
  return installed ? installed->OnCall(function, args) : HostValue();
}

size_t HostPage::ReadCachedFile(std::string_view path, std::span<uint8_t> buffer) {
  return installed ? installed->OnReadCachedFile(path, buffer) : 0;
}

void HostPage::SetReceiver(std::string_view object, Receiver receiver) {
  // A second receiver for the same object replaces the first, and an empty one removes it.
  if (receiver) {
    receivers.insert_or_assign(std::string(object), std::move(receiver));
  } else {
    receivers.erase(std::string(object));
  }
}

void HostPage::SendMessage(std::string object, std::string method, std::string text) {
  waiting.push_back({std::move(object), std::move(method), std::move(text)});
}

void HostPage::DeliverMessages() {
  // Messages that a receiver provokes wait for the next frame.
  for (size_t left = waiting.size(); left > 0 && !waiting.empty(); --left) {
    // Taken off the queue before the call, since the receiver may add messages or, by installing a
    // page, clear the queue. With 3 waiting and one more sent by the first receiver, this run
    // delivers 3 and leaves 1.
    const Message message = std::move(waiting.front());
    waiting.pop_front();
    // A message whose object has no receiver at this moment is dropped, not kept for a later one.
    if (const auto found = receivers.find(message.object); found != receivers.end()) {
      const Receiver receiver = found->second;  // A copy: it may remove itself.
      receiver(message.method, message.text);
    }
  }
}

HostValue HostPage::OnCall(std::string_view, HostArgs) { return {}; }

size_t HostPage::OnReadCachedFile(std::string_view, std::span<uint8_t>) { return 0; }

}  // namespace Quorvel
