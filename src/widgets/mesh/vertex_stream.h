#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/canvas/ui_vertex.h"

namespace Engine {

class Mesh;

/// The buffer that a graphic writes its mesh into and that mesh modifiers then work on. Classic and entity graphics
/// use the same one. It validates nothing, and keeps its room from one mesh to the next.
class RGUIVertexStream {
 public:
  using Quad = std::span<const SimpleUIVertex, 4>;
  using FullQuad = std::span<const UIVertex, 4>;

  /// These three are of one length.
  std::vector<Vector3> positions;
  std::vector<Color32> colors;
  std::vector<Vector4> uv0s;
  /// Ignored unless it has an entry for every vertex.
  std::vector<Vector4> uv1s;
  /// The same; effects that sample around a sprite keep its directions in texture space here.
  std::vector<Vector4> tangents;
  /// Three to a triangle.
  std::vector<uint32_t> indices;

  void BeginWrite();
  /// Copies the stream into `mesh`. An incomplete second channel leaves the mesh's own as it was; incomplete tangents
  /// clear the mesh's.
  void Flush(Mesh& mesh) const;

  int VertexCount() const { return static_cast<int>(positions.size()); }
  bool HasUV1() const { return !uv1s.empty() && uv1s.size() == positions.size(); }
  bool HasTangents() const { return !tangents.empty() && tangents.size() == positions.size(); }

  void WriteVertPosColorUV0(Vector3 position, Color32 color, Vector4 uv0) {
    positions.push_back(position);
    colors.push_back(color);
    uv0s.push_back(uv0);
  }
  void WriteVertPosColorUV1(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1) {
    WriteVertPosColorUV0(position, color, uv0);
    uv1s.push_back(uv1);
  }
  void WriteTriangleIndices(int a, int b, int c) {
    for (const int index : {a, b, c}) indices.push_back(static_cast<uint32_t>(index));
  }

  /// Every quad becomes the triangles (0, 1, 2) and (2, 3, 0). This one runs clockwise from the bottom left.
  void WriteQuad(Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax);
  void WriteQuad(std::span<const Vector3, 4> quadPositions, Color32 color, std::span<const Vector3, 4> quadUVs);
  void WriteUIVertexQuadPosColorUV0(Quad quad);
  void WriteUIVertexQuadPosColorUV1(Quad quad);

  // The writer of classic graphics.
  void AddVertPosColorUV0(Vector3 position, Color32 color, Vector4 uv0) { WriteVertPosColorUV0(position, color, uv0); }
  void AddSimpleUIVertexPosColorUV0(const SimpleUIVertex& v) { WriteVertPosColorUV0(v.position, v.color, v.uv0); }
  void AddSimpleUIVertexQuadPosColorUV0(Quad quad) { WriteUIVertexQuadPosColorUV0(quad); }
  void AddSimpleUIVertexQuadPosColorUV01(Quad quad) { WriteUIVertexQuadPosColorUV1(quad); }
  void AddUIVertexQuadPosColorUV0(FullQuad quad);
  void AddUIVertexQuadPosColorUV01(FullQuad quad);

  /// One vertex by index. Setting a second coordinate other than zero brings that channel into use.
  void PopulateSimpleUIVertex(SimpleUIVertex& vertex, int index) const;
  void SetSimpleUIVertex(const SimpleUIVertex& vertex, int index);

  /// The mesh as separate triangles, which makes six vertices of a quad; and the way back.
  void GetUIVertexStream(std::vector<UIVertex>& triangles) const;
  void AddUIVertexTriangleStream(std::span<const UIVertex> triangles);

 private:
  /// Makes a quad of the last four vertices.
  void CloseQuad();
};

/// Its name where classic and entity graphics share code.
using VertexWriter = RGUIVertexStream;

}  // namespace Engine
