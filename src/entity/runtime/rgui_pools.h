#pragma once

#include "entity/data/com_type.h"
#include "platform/objects/object.h"

namespace Engine {
class Mesh;
}

namespace Quorvel {

class RGUICom;
class RGUIComBlock;
struct ComKind;

/// Recycles components by kind, component blocks and meshes. Each pool hands out the one released last, except that
/// `Tidy` puts the components and blocks in address order, lowest first (see IdleStack).
class RGUIPools {
 public:
  static void Initialize();
  /// Frees every component, in use or not, and the blocks still lent. Idle blocks and meshes serve the next start.
  static void OnGameStop();
  static bool IsInitialized() { return isInitialized; }

  /// Null for a kind that nobody has registered.
  static RGUICom* GetCom(ComType kind);
  /// The same for a kind whose description the caller has found.
  static RGUICom* GetCom(ComType kind, const ComKind& description);
  static void ReleaseCom(ComType kind, RGUICom& com);
  /// How many components are out of their pools.
  static int UsingComCount();

  static RGUIComBlock& GetComBlock();
  static void ReleaseComBlock(RGUIComBlock& block);

  /// Orders what came back since the last call. For a moment when a release has ended, not in the middle of one.
  static void Tidy();

  /// An empty mesh.
  static Mesh* GetMesh();
  static void ReleaseMesh(Mesh* mesh);

 private:
  static inline bool isInitialized = false;
};

}  // namespace Quorvel
