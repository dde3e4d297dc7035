#pragma once

namespace Quorvel {

/// Base of a class with one instance, made on first use. It is never destroyed, so it survives restarts and is safe
/// to use while other statics are being torn down; the class resets its own state where it must.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T& instance = *new T();
    return instance;
  }
};

}  // namespace Quorvel
