/*
 * Keeps a mesh's vertex and index streams in memory and brings the device's copy up to date when
 * Prepare asks for it. The stream setters and the exchanges replace whole streams and set dirty_,
 * which makes Upload check the indices and send everything. The Edit methods hand out spans into
 * the streams and merely widen a run, so that UploadEdits can send that part alone. Positions come
 * first: they give the vertex count that other streams are measured against, and they make a mesh
 * readable again after its copy was dropped. Describe loads straight into the streams, then passes
 * them through the same setters and checks their numbers.
 */
#include "platform/graphics/resources/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/device/device.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

/// Larger than any model needs, and small enough that sums and products of such numbers stay finite.
constexpr float kLargestNumber = 1e7f;

bool IsSane(float value) { return std::abs(value) <= kLargestNumber; }  // False for NaN too.
bool IsSane(Vector3 value) { return IsSane(value.x) && IsSane(value.y) && IsSane(value.z); }
bool IsSane(Vector4 value) { return IsSane(value.x) && IsSane(value.y) && IsSane(value.z) && IsSane(value.w); }
bool IsSane(const Matrix4x4& value) {
  return std::ranges::all_of(value.columns, [](Vector4 c) { return IsSane(c); });
}

template <class T>
bool AllSane(const std::vector<T>& values) {
  return std::ranges::all_of(values, [](const T& value) { return IsSane(value); });
}

template <class T>
int64_t BytesOf(const std::vector<T>& values) {
  return std::ssize(values) * static_cast<int64_t>(sizeof(T));
}

/// Makes a mesh of squares, one for each normal, that lie `distance` from the origin.
Mesh* MakeSquares(std::string_view name, std::span<const Vector3> facing, float side, float distance) {
  // Each uv doubles as the corner's place in the square: with a side of 1, (0, 1) lies at -0.5
  // along right and 0.5 along up. Triangle 0, 1, 2 thus runs lower left, upper left, lower right,
  // which is clockwise from the front.
  constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  constexpr uint32_t kTriangles[] = {0, 1, 2, 2, 1, 3};
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
  for (const Vector3 normal : facing) {
    // A normal along y is parallel to Up and their cross product would be zero, so those squares
    // take Forward instead. For the normal (0, 0, -1), crossing with (0, 1, 0) gives (1, 0, 0).
    const Vector3 up = normal.y == 0 ? Vector3::Up() : Vector3::Forward();
    const Vector3 right = Cross(normal, up);
    // Must run before this square's corners are added, while positions.size() is still the number
    // of its first corner: the second square gets 4, 5, 6, 6, 5, 7.
    for (const uint32_t corner : kTriangles) indices.push_back(static_cast<uint32_t>(positions.size()) + corner);
    for (const Vector2 uv : kCorners) {
      positions.push_back(normal * distance + (right * (uv.x - 0.5f) + up * (uv.y - 0.5f)) * side);
      normals.push_back(normal);
      uvs.push_back(uv);
    }
  }
  Mesh* mesh = New<Mesh>();
  mesh->SetName(name);
  mesh->SetLocation({"", fmt::format("Meshes/{}", name)});
  mesh->SetPositions(positions);
  mesh->SetNormals(normals);
  mesh->SetUvs(0, uvs);
  mesh->SetIndices(indices);
  return mesh;
}

constexpr Vector3 kSides[] = {Vector3::Back(),  Vector3::Forward(), Vector3::Left(),
                              Vector3::Right(), Vector3::Up(),      Vector3::Down()};

}  // namespace

Mesh& Mesh::Quad() {
  // Built at the first call and held by the static Ref. Later calls give the same mesh, so a
  // change to it shows wherever it is used.
  static Ref<Mesh> mesh;
  if (!mesh) mesh = MakeSquares("Quad", std::span(kSides).first(1), 1, 0);
  return *mesh;
}

Mesh& Mesh::Cube() {
  static Ref<Mesh> mesh;
  if (!mesh) mesh = MakeSquares("Cube", kSides, 1, 0.5f);
  return *mesh;
}

Mesh& Mesh::FullscreenQuad() {
  static Ref<Mesh> mesh;
  // A side of 2 puts the corners at (0 - 0.5) * 2 = -1 and (1 - 0.5) * 2 = 1.
  if (!mesh) mesh = MakeSquares("Fullscreen Quad", std::span(kSides).first(1), 2, 0);
  return *mesh;
}

template <class T>
void Mesh::Assign(std::vector<T>& stream, std::span<const T> values) {
  // Describe passes a stream to its own setter. A vector must not be assigned from its own
  // elements, so a span that starts at the stream's storage only trims it to the span's length.
  if (values.data() == stream.data()) {
    stream.resize(values.size());
  } else {
    stream.assign(values.begin(), values.end());
  }
  // After the copy is dropped, a lone setter must not ask for an upload: indices_ is empty then,
  // and Upload would release the mesh that the device still draws.
  dirty_ = readable_;
}

template <class T>
void Mesh::AssignUvs(int channel, std::span<const T> uvs) {
  UvChannel& target = uvs_.at(channel);
  // Values and components must change together, since Upload expects one times the other: three
  // Vector2 become six floats. A channel outside 0 to 3 makes `at` throw.
  target.components = kAxisCount<T>;
  Assign(target.values, std::span(reinterpret_cast<const float*>(uvs.data()), uvs.size() * kAxisCount<T>));
}

template <class T>
std::span<T> Mesh::EditRun(std::vector<T>& stream, int first, int count, int valuesPerVertex) {
  // Subtracting `first` instead of adding `count` to it keeps a huge count from overflowing. The
  // size test turns away a stream that is absent or of another length.
  const bool fits = readable_ && first >= 0 && count > 0 && count <= vertexCount_ - first &&
                    std::ssize(stream) == int64_t{vertexCount_} * valuesPerVertex;
  if (!fits) return {};
  // The run counts as edited once the span is handed out, so the caller has to write before the
  // next upload; a later write through an old span goes unnoticed. Runs merge into one: 2 to 5 and
  // 10 to 12 become 2 to 12.
  editedVertices_.Add(first, first + count);
  return std::span(stream).subspan(static_cast<size_t>(first) * valuesPerVertex,
                                   static_cast<size_t>(count) * valuesPerVertex);
}

std::span<Vector3> Mesh::EditPositions(int first, int count) { return EditRun(positions_, first, count, 1); }
std::span<Color32> Mesh::EditColors(int first, int count) { return EditRun(colors_, first, count, 1); }
std::span<float> Mesh::EditUvs(int channel, int first, int count) {
  UvChannel& uvs = uvs_.at(channel);
  return EditRun(uvs.values, first, count, uvs.components);
}

std::span<uint32_t> Mesh::EditIndices(int first, int count) {
  // The new indices cannot be checked yet, as the caller still has to write them; UploadEdits
  // checks them before they go out.
  if (!readable_ || first < 0 || count <= 0 || count > indexCount_ - first) return {};
  editedIndices_.Add(first, first + count);
  return std::span(indices_).subspan(static_cast<size_t>(first), static_cast<size_t>(count));
}

void Mesh::Clear() {
  // What SetPositions and SetIndices make of nothing, without going through their copies: meshes that are built
  // again at every change are cleared first each time.
  readable_ = true;
  // This also settles edits that still wait: a dirty mesh takes the full path in Upload, which
  // empties both runs.
  dirty_ = true;
  positions_.clear();
  vertexCount_ = 0;
  bounds_ = Bounds::MinMax({}, {});
  indices_.clear();
  indexCount_ = 0;
  subMeshes_.assign(1, IndexRange{0, 0});
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  for (UvChannel& channel : uvs_) channel.values.clear();
  boneIndices_.clear();
  boneWeights_.clear();
  bindposes_.clear();
}

void Mesh::SetBoneWeights(std::span<const Vector4> boneIndices, std::span<const Vector4> weights) {
  // The lengths are not compared here. Upload leaves both streams out unless each has one entry
  // for every position.
  Assign(boneIndices_, boneIndices);
  Assign(boneWeights_, weights);
}

void Mesh::SetPositions(std::span<const Vector3> positions) {
  // Has to come before Assign, which copies readable_ into dirty_.
  readable_ = true;
  Assign(positions_, positions);
  vertexCount_ = static_cast<int>(positions_.size());
  // Starting from the first position rather than zero keeps the origin out of the box: x values of
  // 5 and 9 give 5 to 9, not 0 to 9.
  Vector3 low = positions_.empty() ? Vector3{} : positions_[0];
  Vector3 high = low;
  for (const Vector3 position : positions_) {
    low = Min(low, position);
    high = Max(high, position);
  }
  bounds_ = Bounds::MinMax(low, high);
}

void Mesh::SetPositions(std::span<const Vector3> positions, const Bounds& bounds) {
  readable_ = true;
  Assign(positions_, positions);
  vertexCount_ = static_cast<int>(positions_.size());
  bounds_ = bounds;
}

// Swapping bypasses Assign, so dirty_ is set by hand. Indices, sub-meshes and the remaining
// streams stay as they were, and Upload checks the old indices against the new vertex count.
void Mesh::ExchangeVertices(std::vector<Vector3>& positions, std::vector<Color32>& colors, std::vector<float>& uv0,
                            const Bounds& bounds) {
  readable_ = true;
  positions_.swap(positions);
  colors_.swap(colors);
  uvs_[0].values.swap(uv0);
  uvs_[0].components = 2;
  vertexCount_ = static_cast<int>(positions_.size());
  bounds_ = bounds;
  dirty_ = true;
}

void Mesh::ExchangeStreams(std::vector<Vector3>& positions, std::vector<Color32>& colors, std::vector<float>& uv0,
                           std::vector<float>& uv1, std::vector<uint32_t>& indices, const Bounds& bounds) {
  readable_ = true;
  positions_.swap(positions);
  colors_.swap(colors);
  for (auto& [channel, values] : {std::pair{0, &uv0}, std::pair{1, &uv1}}) {
    uvs_[channel].values.swap(*values);
    uvs_[channel].components = 4;
  }
  indices_.swap(indices);
  vertexCount_ = static_cast<int>(positions_.size());
  indexCount_ = static_cast<int>(indices_.size());
  // The old ranges could reach past the new indices, which would make the whole mesh faulty.
  subMeshes_.assign(1, IndexRange{0, indexCount_});
  bounds_ = bounds;
  dirty_ = true;
}

void Mesh::SetNormals(std::span<const Vector3> normals) { Assign(normals_, normals); }
void Mesh::SetTangents(std::span<const Vector4> tangents) { Assign(tangents_, tangents); }
void Mesh::SetColors(std::span<const Color32> colors) { Assign(colors_, colors); }
void Mesh::SetUvs(int channel, std::span<const Vector2> uvs) { AssignUvs(channel, uvs); }
void Mesh::SetUvs(int channel, std::span<const Vector4> uvs) { AssignUvs(channel, uvs); }

void Mesh::SetIndices(std::span<const uint32_t> indices, std::span<const IndexRange> subMeshes) {
  // With positions_ gone, every index would count as out of range. Set the positions first to fill
  // such a mesh again.
  if (!readable_) return Log::Error("[Mesh] SetIndices, the vertices of {} are no longer in memory", Name());
  Assign(indices_, indices);
  indexCount_ = static_cast<int>(indices_.size());
  // Needs the new indexCount_. An empty list becomes this one range, so there is a sub-mesh even
  // without indices.
  const IndexRange whole{0, indexCount_};
  Assign(subMeshes_, subMeshes.empty() ? std::span(&whole, 1) : subMeshes);
}

Vector4 Mesh::Uv(int channel, int vertex) const {
  const auto& [values, components] = uvs_.at(channel);
  Vector4 uv;
  // The division turns floats into vertices: 12 values of 2 components hold vertices 0 to 5.
  // Vertex 3 then reads values 6 and 7.
  if (vertex < 0 || vertex >= std::ssize(values) / components) return uv;
  for (int axis = 0; axis < components; ++axis) uv[axis] = values[static_cast<size_t>(vertex) * components + axis];
  return uv;
}

// Sums the normals of the triangles around each vertex, then scales the sum to length 1. A cross
// product is twice as long as its triangle's area, so large triangles weigh more. Vertices that
// share a place but not an index are summed apart, which keeps a hard edge hard.
void Mesh::RecalculateNormals() {
  if (!readable_ || !IndicesFit()) return;
  normals_.assign(positions_.size(), {});
  // Indices left over after the last full three are ignored: seven give two triangles.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vector3 first = positions_[indices_[i]];
    const Vector3 weighted = Cross(positions_[indices_[i + 1]] - first, positions_[indices_[i + 2]] - first);
    for (size_t corner = i; corner < i + 3; ++corner) normals_[indices_[corner]] += weighted;
  }
  for (Vector3& normal : normals_) {
    // A vertex without triangles, or with none but flat ones, keeps a zero normal instead of being
    // divided by zero.
    if (const float length = Length(normal); length > 0) normal /= length;
  }
  dirty_ = true;
}

bool Mesh::IndicesFit() const {
  // The largest of no indices is undefined, hence the test for empty first.
  return (indices_.empty() || std::ranges::max(indices_) < positions_.size()) &&
         std::ranges::all_of(subMeshes_, [&](IndexRange range) { return Holds(range); });
}

DeviceId Mesh::Upload() {
  if (!dirty_ && resource_ && !faulty_) {
    UploadEdits();
    return resource_.Id();
  }
  editedVertices_ = editedIndices_ = {};
  // The check runs once for each change and faulty_ keeps its answer, so a bad mesh does not log
  // again at every draw. Only a change that sets dirty_ has it checked anew; edits in place do
  // not.
  if (std::exchange(dirty_, false)) {
    faulty_ = !IndicesFit();
    if (faulty_) Log::Error("[Mesh] {} has an index out of range", Name());
  }
  if (faulty_ || indices_.empty()) {
    resource_.Release();
    return 0;
  }

  std::array<VertexStream, static_cast<size_t>(VertexAttribute::Count)> streams;
  size_t count = 0;
  uploadedBytes_ = BytesOf(indices_);
  const auto add = [&](VertexAttribute attribute, int components, const auto& values, size_t valuesPerVertex = 1) {
    // Indices that passed the check prove that there are positions, so an empty stream never
    // matches here.
    if (values.size() != positions_.size() * valuesPerVertex) return;
    // A view, not a copy: the vectors must stay untouched until UploadMesh has returned.
    streams[count++] = {attribute, components, std::as_bytes(std::span(values))};
    uploadedBytes_ += BytesOf(values);
  };
  add(VertexAttribute::Position, 3, positions_);
  add(VertexAttribute::Normal, 3, normals_);
  add(VertexAttribute::Tangent, 4, tangents_);
  add(VertexAttribute::Color, 4, colors_);
  for (int channel = 0; channel < kUvChannels; ++channel) {
    const auto& [values, components] = uvs_[channel];
    // Relies on the UV attributes following one another from Uv0.
    add(static_cast<VertexAttribute>(static_cast<int>(VertexAttribute::Uv0) + channel), components, values, components);
  }
  if (boneIndices_.size() == boneWeights_.size()) {
    add(VertexAttribute::BoneIndices, 4, boneIndices_);
    add(VertexAttribute::BoneWeights, 4, boneWeights_);
  }

  GraphicsDevice& device = GraphicsDevice::Current();
  if (!resource_) resource_ = device.CreateMesh();
  device.UploadMesh(resource_.Id(), std::span(streams).first(count), indices_);
  return resource_.Id();
}

/// Sends only what was edited, for a mesh whose layout the device already has.
void Mesh::UploadEdits() {
  // Emptied as they are taken, or Prepare would send the same runs again at every call.
  const Run vertices = std::exchange(editedVertices_, {});
  const Run indices = std::exchange(editedIndices_, {});
  const auto edited = std::span(indices_).subspan(static_cast<size_t>(indices.first),
                                                  static_cast<size_t>(std::max(0, indices.end - indices.first)));
  // The other indices passed at the last full upload, and the vertex count cannot change without
  // setting dirty_, so checking the run is enough.
  if (std::ranges::any_of(edited, [&](uint32_t index) { return index >= positions_.size(); })) {
    Log::Error("[Mesh] {} has an index out of range", Name());
    faulty_ = true;
    resource_.Release();
    return;
  }

  std::array<VertexStream, static_cast<size_t>(VertexAttribute::Count)> streams;
  size_t count = 0;
  const auto add = [&](VertexAttribute attribute, int components, const auto& values, int valuesPerVertex = 1) {
    if (vertices.Empty() || std::ssize(values) != std::ssize(positions_) * valuesPerVertex) return;
    // Vertices become values here: 10 to 15 with 4 components are values 40 to 60.
    const auto run = std::span(values).subspan(static_cast<size_t>(vertices.first) * valuesPerVertex,
                                               static_cast<size_t>(vertices.end - vertices.first) * valuesPerVertex);
    streams[count++] = {attribute, components, std::as_bytes(run)};
  };
  // Only streams with an Edit method can differ from the device's copy here; a change to normals,
  // tangents or bones sets dirty_. The run goes out for each of these streams, even if one alone
  // was edited.
  add(VertexAttribute::Position, 3, positions_);
  add(VertexAttribute::Color, 4, colors_);
  for (int channel = 0; channel < kUvChannels; ++channel) {
    const auto& [values, components] = uvs_[channel];
    add(static_cast<VertexAttribute>(static_cast<int>(VertexAttribute::Uv0) + channel), components, values, components);
  }
  GraphicsDevice::Current().UpdateMesh(resource_.Id(), std::span(streams).first(count), vertices.first, edited,
                                       indices.first);
}

void Mesh::UploadMeshData(bool dropCopy) {
  // Has to come before the streams are freed, since it reads them.
  Prepare();
  if (!dropCopy) return;
  // Counted while readable_ still holds; afterwards the count would merely return this field.
  uploadedAttributes_ = VertexAttributeCount();
  readable_ = false;
  // Swapping with an empty vector gives the storage back, which clear() would keep. Sub-meshes and
  // bindposes stay.
  const auto free = [](auto&... streams) { (std::decay_t<decltype(streams)>().swap(streams), ...); };
  free(positions_, normals_, tangents_, colors_, indices_, boneIndices_, boneWeights_);
  for (UvChannel& channel : uvs_) free(channel.values);
}

int Mesh::VertexAttributeCount() const {
  if (!readable_) return uploadedAttributes_;
  int count = !positions_.empty() + !normals_.empty() + !tangents_.empty() + !colors_.empty();
  for (const UvChannel& channel : uvs_) count += !channel.values.empty();
  return count;
}

int64_t Mesh::BytesInMemory() const {
  int64_t total = BytesOf(positions_) + BytesOf(normals_) + BytesOf(tangents_) + BytesOf(colors_) + BytesOf(indices_) +
                  BytesOf(boneIndices_) + BytesOf(boneWeights_);
  for (const UvChannel& channel : uvs_) total += BytesOf(channel.values);
  return total;
}

// A readable mesh is counted twice, for memory and for the device. After the drop only the size
// noted at the last full upload remains.
int64_t Mesh::ByteSize() const { return readable_ ? 2 * BytesInMemory() : uploadedBytes_; }

void Mesh::Describe(Fields& f) {
  f.Packed("positions", positions_);
  f.Packed("normals", normals_);
  f.Packed("tangents", tangents_);
  f.Packed("colors", colors_);
  for (int channel = 0; channel < kUvChannels; ++channel) {
    auto& [values, components] = uvs_[channel];
    // Stored as a yes or no, so that a file can bring no component count other than 2 or 4.
    bool wide = components == 4;
    f.Field(fmt::format("uv{}HasFourComponents", channel), wide);
    f.Packed(fmt::format("uv{}", channel), values);
    components = wide ? 4 : 2;
  }
  f.Packed("indices", indices_);
  f.Packed("subMeshes", subMeshes_);
  f.Packed("boneIndices", boneIndices_);
  f.Packed("boneWeights", boneWeights_);
  f.Packed("bindposes", bindposes_);
  if (!f.IsReading()) return;
  // Bounds and counts are not stored, so they are worked out again here. The positions go first
  // because SetIndices refuses a mesh that is not readable.
  SetPositions(positions_);
  SetIndices(indices_, subMeshes_);
  if (!IndicesFit()) f.Fail("a mesh index is out of range");
  bool isSane =
      AllSane(positions_) && AllSane(normals_) && AllSane(tangents_) && AllSane(boneWeights_) && AllSane(bindposes_);
  for (const UvChannel& channel : uvs_) isSane = isSane && AllSane(channel.values);
  if (!isSane) f.Fail("a mesh holds a number that is not finite or lies beyond 1e7");
  const auto bones = static_cast<float>(bindposes_.size());
  // Both comparisons are false for NaN, which covers the one stream of floats left out of the
  // check above. With 20 bindposes, 19 passes and 20 fails.
  const auto isBone = [bones](float index) { return index >= 0 && index < bones; };
  if (!std::ranges::all_of(boneIndices_,
                           [&](Vector4 i) { return isBone(i.x) && isBone(i.y) && isBone(i.z) && isBone(i.w); }))
    f.Fail("a mesh vertex names a bone that the mesh lacks");
}

}  // namespace Engine
