#pragma once

#include "entity/data/com_type.h"
#include "platform/objects/object.h"

namespace Engine {
class Mesh;
}

namespace Quorvel {

class RGUICom;
class RGUIComBlock;

/// Recycles components by kind, component blocks and meshes. Of the idle components and blocks, the one made first is
/// handed out first, so that those of one tree lie together; of the meshes, the one released last.
class RGUIPools {
 public:
  /// Frees every component, in use or not.
  static void OnGameStop();

  /// Null for a kind that nobody has registered.
  static RGUICom* GetCom(ComType kind);
  static void ReleaseCom(ComType kind, RGUICom& com);
  /// How many components are out of their pools.
  static int UsingComCount();

  static RGUIComBlock& GetComBlock();
  static void ReleaseComBlock(RGUIComBlock& block);

  /// An empty mesh.
  static Mesh* GetMesh();
  static void ReleaseMesh(Mesh* mesh);
};

}  // namespace Quorvel
