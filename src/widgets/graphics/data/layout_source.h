#pragma once

namespace Engine {

/// The room that something asks of a layout along one axis. A negative value has no say.
struct LayoutRequest {
  float min = 0;
  float preferred = 0;
  float flexible = -1;
};

/// A classic component that tells layouts how large its object wants to be.
class ILayoutElement {
 public:
  /// Axis 0 is horizontal, 1 vertical.
  virtual LayoutRequest GetLayoutRequest(int axis) = 0;
  /// Among the components of one object the highest priority decides.
  virtual int LayoutPriority() const { return 0; }

 protected:
  ~ILayoutElement() = default;
};

}  // namespace Engine
