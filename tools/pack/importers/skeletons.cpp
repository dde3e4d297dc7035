/*
 * Makes a skeleton data asset out of skeleton JSON, an atlas text and the atlas's page pictures.
 * The atlas and pictures are found by name in the skeleton's own bundle and imported on demand,
 * then tied together by one material per page. Last, the skeleton is read against the parsed atlas
 * as a check. The JSON text, the atlas asset and the materials are unlisted assets, reached
 * through the skeleton data asset.
 */
#include "tools/pack/importers/skeletons.h"

#include "platform/assets/resources.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/skeleton2d/skeleton_data.h"
#include "platform/skeleton2d/skeleton_data_asset.h"
#include "platform/skeleton2d/skeleton_json.h"
#include "platform/skeleton2d/texture_atlas.h"
#include "tools/pack/context.h"
#include "tools/pack/source/source_error.h"

namespace Quorvel::Pack {
namespace {

// Imports the asset before searching it, since the objects come from its importer. Gives the first
// object of type T, or null if there is none.
template <class T>
T* ObjectOf(Context& context, SourceAsset& asset) {
  context.assets.Import(asset);
  for (const Ref<Asset>& object : asset.objects) {
    if (auto* found = Cast<T>(object.Get())) return found;
  }
  return nullptr;
}

}  // namespace

void ImportSkeleton(Context& context, SourceAsset& asset) {
  auto& data = asset.Add<SkeletonDataAsset>();
  auto& json = context.assets.MakeUnlisted<TextAsset>();
  json.text = AsText(context.tree.Read(asset.file));
  data.skeletonJSON = &json;

  constexpr std::string_view kEnding = ".skel";
  // The asset's name is expected to end in ".skel": "hero.skel" leaves "hero", which leads to
  // "hero.atlas".
  const std::string stem = asset.name.substr(0, asset.name.size() - kEnding.size());
  SourceAsset* atlasSource = context.assets.Find(asset.bundle, stem + ".atlas");
  TextAsset* atlasText = atlasSource ? ObjectOf<TextAsset>(context, *atlasSource) : nullptr;
  if (!atlasText) throw SourceError(asset.file, fmt::format("a skeleton needs its atlas, {}.atlas, beside it", stem));
  Result<TextureAtlas> atlas = TextureAtlas::Parse(atlasText->text);
  if (!atlas) throw SourceError(atlasSource->file, atlas.Error());

  auto& atlasAsset = context.assets.MakeUnlisted<SkeletonAtlasAsset>();
  atlasAsset.atlasFile = atlasText;
  Shader* shader = Cast<Shader>(Resources::Load(fmt::format("Shaders/{}", InterfaceShaders::Default), Shader::kType));
  if (shader && !shader->Location().IsSet())
    shader->SetLocation({{}, fmt::format("Shaders/{}", InterfaceShaders::Default)});
  // The materials are added in the order of the atlas's pages, so a page and its material share an
  // index.
  for (const TextureAtlas::Page& page : atlas->Pages()) {
    SourceAsset* picture = context.assets.Find(asset.bundle, page.name);
    Texture2D* texture = picture ? ObjectOf<Texture2D>(context, *picture) : nullptr;
    if (!texture)
      throw SourceError(atlasSource->file, fmt::format("the page {} is no picture of this bundle", page.name));
    // The material is named after the page's file name, without its folders.
    auto& material = context.assets.MakeUnlisted<Material>(shader);
    material.SetName(FileNameOf(page.name));
    material.SetMainTexture(texture);
    atlasAsset.materials.push_back(&material);
  }
  data.atlasAssets.push_back(&atlasAsset);

  // The same reading as the client's, so that a broken skeleton stops here rather than on a screen.
  Result<SkeletonJson> options = SkeletonJson::Parse(json.text);
  if (!options) throw SourceError(asset.file, options.Error());
  // The asset's own values are passed as the fallbacks for members the JSON leaves out. The scale
  // must be settled before the reading below, which uses it.
  data.scale = options->Float("scale", data.scale);
  data.defaultMix = options->Float("defaultMix", data.defaultMix);
  // Just the error of this reading matters; the skeleton it gives is dropped.
  if (const auto read = SkeletonData::Read(json.text, *atlas, data.scale); !read)
    throw SourceError(asset.file, read.Error());
}

}  // namespace Quorvel::Pack
