/*
 * Holds the one Android backend in force and passes the static calls on to its virtual methods.
 * The desktop backend is created on the first call that finds none installed. Calls the other way
 * go through a listener, which finds its handler by name.
 */
#include "hosts/seams/android_side.h"

#include <fmt/format.h>

#include <algorithm>

#include "hosts/seams/desktop_android_side.h"

namespace Quorvel {
namespace {

std::unique_ptr<AndroidSide> installed;
int generation = 0;

}  // namespace

AndroidListener::AndroidListener(std::string interfaceName, std::vector<Method> methods)
    : interfaceName(std::move(interfaceName)), methods(std::move(methods)) {}

// The method table is constant after construction, so several threads can search it without a
// lock.
void AndroidListener::Invoke(std::string_view method, std::initializer_list<HostValue> args) const {
  const auto found = std::ranges::find(methods, method, &Method::name);
  if (found == methods.end()) throw AndroidError(fmt::format("{} has no method {}", interfaceName, method));
  found->handler(HostArgs(args.begin(), args.size()));
}

AndroidSide& AndroidSide::Current() {
  if (!installed) installed = std::make_unique<DesktopAndroidSide>();
  return *installed;
}

void AndroidSide::Install(std::unique_ptr<AndroidSide> side) {
  // The previous side is destroyed here, so a reference from `Current` must not be kept across an
  // install. Null raises the number too, although the desktop side is made only when next needed.
  installed = std::move(side);
  ++generation;
}

int AndroidSide::Generation() { return generation; }

HostValue AndroidSide::CallStatic(std::string_view className, std::string_view method,
                                  std::initializer_list<HostValue> args) {
  return Current().OnStaticCall(className, method, HostArgs(args.begin(), args.size()));
}

HostValue AndroidSide::Call(AndroidObject object, std::string_view method, std::initializer_list<HostValue> args) {
  return Current().OnCall(object, method, HostArgs(args.begin(), args.size()));
}

}  // namespace Quorvel
