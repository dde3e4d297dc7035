/*
 * Derives the extra assets one map needs: mesh copies numbered within the map, small copies of
 * textures, and a default sky, dome or lightmap. They are declared in the context under the map's
 * file, and callers store the number or id they get back in the map's data. Mesh numbers belong to
 * one MapAssets object, while the table of reduced pictures lives in the context and so spans
 * maps.
 */
#include "tools/pack/maps/map_assets.h"

#include "scenes/assets/two_pass_loader.h"
#include "scenes/streaming/scene_data.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

constexpr int kReducedSide = 64;
constexpr int kGradientHeight = 128;
constexpr int kDomeColumns = 32;
constexpr int kDomeRows = 16;

// Keyed by the source texture's address, so two names that resolve to one texture find the same
// copy.
struct ReducedPictures {
  std::map<const Texture2D*, int32_t> ids;
};

// Averages blocks of 2 by 2 pixels. Odd sides round up, and `at` repeats the last column or row
// where a block sticks out: 5 by 3 gives 3 by 2, whose last column is column 4 averaged with
// itself.
Picture Halved(const Picture& source) {
  Picture half = Picture::Filled((source.width + 1) / 2, (source.height + 1) / 2, {});
  const auto at = [&](int x, int y) {
    return ToColor(source.At(std::min(x, source.width - 1), std::min(y, source.height - 1)));
  };
  for (int y = 0; y < source.height; y += 2) {
    for (int x = 0; x < source.width; x += 2) {
      half.At(x / 2, y / 2) = ToColor32((at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1)) / 4);
    }
  }
  return half;
}

/// A quarter as wide and high, or smaller still if that is what it takes to fit kReducedSide.
Picture Reduced(const Picture& source) {
  // 1024 by 512 becomes 256 by 128 here, then 128 by 64 and 64 by 32 in the loop.
  Picture picture = Halved(Halved(source));
  while (std::max(picture.width, picture.height) > kReducedSide) picture = Halved(picture);
  return picture;
}

std::vector<Vector2> UvsOf(const Mesh& mesh, int channel) {
  std::vector<Vector2> uvs(mesh.UvValues(channel).empty() ? 0 : mesh.VertexCount());
  for (int vertex = 0; vertex < std::ssize(uvs); ++vertex) uvs[vertex] = mesh.Uv(channel, vertex).XY();
  return uvs;
}

/// A map's renderer has one material, so the sub-meshes become one.
void CopyForMap(const Mesh& source, Mesh& copy) {
  copy.SetPositions(source.Positions());
  copy.SetNormals(source.Normals());
  copy.SetTangents(source.Tangents());
  copy.SetColors(source.Colors());
  copy.SetUvs(0, UvsOf(source, 0));
  // A mesh without a second channel gets its first one there too.
  copy.SetUvs(1, UvsOf(source, source.UvValues(1).empty() ? 0 : 1));
  copy.SetIndices(source.Indices());
}

}  // namespace

// `lowDetailBundle_` is built from `meshDirectory_`, so the header must keep declaring it after
// that field.
MapAssets::MapAssets(Context& context, std::string file, std::string_view sceneName)
    : context_(context),
      file_(std::move(file)),
      meshDirectory_(RSceneData::MeshDirectory(sceneName)),
      lowDetailBundle_(fmt::format("{}/{}", FolderOf(meshDirectory_), kLowDetailBundleMark)) {}

template <class T, class... Args>
std::pair<T&, int32_t> MapAssets::AddLowDetail(std::string_view name, Args&&... args) {
  SourceAsset& asset = context_.assets.Declare(file_, lowDetailBundle_, name);
  return {asset.Add<T>(std::forward<Args>(args)...), context_.AssetId(asset.bundle, asset.name)};
}

int16_t MapAssets::AddMesh(const JsonNode& name, uint8_t sizeType) {
  const auto& source = static_cast<Mesh&>(context_.assets.Resolve(name, Mesh::kType));
  // The size before insertion is the next free number, counted from 0. A mesh used in two size
  // classes is copied twice, under two numbers.
  const auto [entry, isNew] = meshIds_.try_emplace({&source, sizeType}, static_cast<int16_t>(meshIds_.size()));
  if (isNew) {
    const AssetLocation location = RSceneData::MeshLocation(meshDirectory_, sizeType, entry->second);
    CopyForMap(source, context_.assets.Declare(file_, location.archive, location.name).Add<Mesh>());
  }
  return entry->second;
}

int32_t MapAssets::AddReduced(const JsonNode& name) {
  const auto* source = Cast<Texture2D>(&context_.assets.Resolve(name, Texture::kType));
  if (!source) return 0;
  auto& ids = context_.Shared<ReducedPictures>().ids;
  if (const auto known = ids.find(source); known != ids.end()) return known->second;

  // The count in front keeps apart the copies of different pictures that have the same name.
  const std::string copyName = fmt::format("{}_{}", ids.size(), context_.assets.Named(name).name);
  const auto [copy, id] = AddLowDetail<Texture2D>(copyName, Reduced(source->GetPicture()), source->MipCount() > 1);
  copy.filterMode = source->filterMode;
  copy.wrapMode = source->wrapMode;
  copy.keepPixels = false;
  return ids[source] = id;
}

MapAssets::TextureIds MapAssets::AddPicture(const JsonNode& name) {
  context_.assets.Resolve(name, Texture2D::kType);  // Refuses any other kind of asset.
  return {context_.AssetId(name), AddReduced(name)};
}

MapAssets::TextureIds MapAssets::AddSkyGradient(Color horizon, Color zenith) {
  Picture picture = Picture::Filled(1, kGradientHeight, {});
  for (int y = 0; y < kGradientHeight; ++y) {
    // The lower half clamps to 0, the plain horizon colour: y = 63 gives 0, y = 95 about 0.5 and y
    // = 127 gives 1. The square root then makes the blend fastest just above the horizon.
    const float height = Math::Clamp01(2.f * y / (kGradientHeight - 1) - 1);
    picture.At(0, y) = ToColor32(Lerp(horizon, zenith, std::sqrt(height)));
  }
  const int32_t id = AddLowDetail<Texture2D>("sky.png", picture).second;
  return {id, id};
}

int32_t MapAssets::AddDome() {
  std::vector<Vector3> positions;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
  for (int row = 0; row <= kDomeRows; ++row) {
    for (int column = 0; column <= kDomeColumns; ++column) {
      const Vector2 uv{static_cast<float>(column) / kDomeColumns, static_cast<float>(row) / kDomeRows};
      // Pitch runs from 90 at row 0 to -90 at the last row, and yaw from -180 to 180, so the
      // picture's centre lies straight ahead. The first and last columns coincide but keep u = 0
      // and u = 1, which lets the picture close without a smear.
      positions.push_back(Quaternion::Euler(90 - 180 * uv.y, 360 * uv.x - 180, 0) * Vector3::Forward());
      uvs.push_back(uv);
      if (row == kDomeRows || column == kDomeColumns) continue;
      const auto here = static_cast<uint32_t>(positions.size() - 1);
      // A row holds 33 vertices, one more than its cells. Vertex 0 thus gives the triangles 0, 33,
      // 34 and 0, 34, 1.
      const uint32_t above = here + kDomeColumns + 1;
      indices.insert(indices.end(), {here, above, above + 1, here, above + 1, here + 1});
    }
  }
  // Apart from the textures, since another pool loads it.
  SourceAsset& asset = context_.assets.Declare(file_, fmt::format("{}/sky", FolderOf(meshDirectory_)), "dome.asset");
  auto& dome = asset.Add<Mesh>();
  dome.SetPositions(positions);
  dome.SetUvs(0, uvs);
  dome.SetIndices(indices);
  return context_.AssetId(asset.bundle, asset.name);
}

MapAssets::TextureIds MapAssets::AddBlankLightmap() {
  const int32_t id = AddLowDetail<Texture2D>("lightmap.png", Picture::Filled(1, 1, ToColor32(Color::Gray()))).second;
  return {id, id};
}

}  // namespace Quorvel::Pack
