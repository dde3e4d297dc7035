/*
 * Collects vertices in parallel arrays and copies them to a mesh in Flush. A mesh begins with
 * BeginWrite, since the writers only append. The quad writers add four vertices and let CloseQuad
 * index them. Modifiers can change single vertices in place, or take the mesh out as separate
 * triangles and append those again.
 */
#include "widgets/mesh/vertex_stream.h"

#include "platform/graphics/resources/mesh.h"

namespace Engine {

void RGUIVertexStream::BeginWrite() {
  positions.clear();
  colors.clear();
  uv0s.clear();
  uv1s.clear();
  tangents.clear();
  indices.clear();
}

void RGUIVertexStream::Flush(Mesh& mesh) const {
  mesh.SetPositions(positions);
  mesh.SetColors(colors);
  mesh.SetUvs(0, uv0s);
  if (uv1s.size() == positions.size()) mesh.SetUvs(1, uv1s);
  if (HasTangents()) {
    mesh.SetTangents(tangents);
  } else if (!mesh.Tangents().empty()) {
    // A mesh that had tangents from an earlier flush would otherwise keep them for vertices they
    // do not belong to.
    mesh.SetTangents({});
  }
  mesh.SetIndices(indices);
}

void RGUIVertexStream::CloseQuad() {
  // Needs at least four vertices, or the subtraction wraps around. With 8 vertices the quad starts
  // at 4 and gets the indices 4, 5, 6, 6, 7, 4.
  const auto first = static_cast<uint32_t>(positions.size() - 4);
  indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void RGUIVertexStream::WriteQuad(Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax) {
  WriteVertPosColorUV0({posMin.x, posMin.y}, color, {uvMin.x, uvMin.y});
  WriteVertPosColorUV0({posMin.x, posMax.y}, color, {uvMin.x, uvMax.y});
  WriteVertPosColorUV0({posMax.x, posMax.y}, color, {uvMax.x, uvMax.y});
  WriteVertPosColorUV0({posMax.x, posMin.y}, color, {uvMax.x, uvMin.y});
  CloseQuad();
}

void RGUIVertexStream::WriteQuad(std::span<const Vector3, 4> quadPositions, Color32 color,
                                 std::span<const Vector3, 4> quadUVs) {
  for (size_t i = 0; i < quadPositions.size(); ++i)
    WriteVertPosColorUV0(quadPositions[i], color, ToVector4(quadUVs[i]));
  CloseQuad();
}

void RGUIVertexStream::WriteUIVertexQuadPosColorUV0(Quad quad) {
  for (const SimpleUIVertex& v : quad) WriteVertPosColorUV0(v.position, v.color, v.uv0);
  CloseQuad();
}

void RGUIVertexStream::WriteUIVertexQuadPosColorUV1(Quad quad) {
  for (const SimpleUIVertex& v : quad) WriteVertPosColorUV1(v.position, v.color, v.uv0, v.uv1);
  CloseQuad();
}

void RGUIVertexStream::AddUIVertexQuadPosColorUV0(FullQuad quad) {
  for (const UIVertex& v : quad) WriteVertPosColorUV0(v.position, v.color, v.uv0);
  CloseQuad();
}

void RGUIVertexStream::AddUIVertexQuadPosColorUV01(FullQuad quad) {
  for (const UIVertex& v : quad) WriteVertPosColorUV1(v.position, v.color, v.uv0, v.uv1);
  CloseQuad();
}

void RGUIVertexStream::PopulateSimpleUIVertex(SimpleUIVertex& vertex, int index) const {
  // A vertex without a second coordinate reads as zero, so an unused channel needs no filling
  // first.
  vertex = {positions[index], colors[index], uv0s[index], index < std::ssize(uv1s) ? uv1s[index] : Vector4{}};
}

void RGUIVertexStream::SetSimpleUIVertex(const SimpleUIVertex& vertex, int index) {
  positions[index] = vertex.position;
  colors[index] = vertex.color;
  uv0s[index] = vertex.uv0;
  // Writing zero to an unused channel leaves it empty, so reading a vertex and setting it again
  // does not switch the channel on.
  if (uv1s.empty() && vertex.uv1 == Vector4{}) return;
  uv1s.resize(positions.size());
  uv1s[index] = vertex.uv1;
}

void RGUIVertexStream::GetUIVertexStream(std::vector<UIVertex>& triangles) const {
  // The list may hold an earlier mesh, as one from the pool does. Assigning fresh vertices also
  // resets the fields that PopulateSimpleUIVertex does not write.
  triangles.assign(indices.size(), {});
  for (size_t i = 0; i < indices.size(); ++i) PopulateSimpleUIVertex(triangles[i], static_cast<int>(indices[i]));
}

// Appends without clearing: to replace the mesh, call BeginWrite between GetUIVertexStream and
// this. Vertices are not shared again, so a quad comes back with six.
void RGUIVertexStream::AddUIVertexTriangleStream(std::span<const UIVertex> triangles) {
  // Fills the channel up with zeros for the vertices already there; otherwise the new entries
  // would line up with the wrong vertices.
  uv1s.resize(positions.size());
  for (const UIVertex& v : triangles) {
    indices.push_back(static_cast<uint32_t>(positions.size()));
    WriteVertPosColorUV1(v.position, v.color, v.uv0, v.uv1);
  }
}

}  // namespace Engine
