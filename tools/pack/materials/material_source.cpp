/*
 * Reads a material's JSON and checks it against the shader it names, so that a misspelt property
 * or keyword fails here. The shader is resolved first, since it supplies the default queue and the
 * declared type by which each property is read. Values of every type end up in one four-part
 * vector, with textures kept beside it as nodes.
 */
#include "tools/pack/materials/material_source.h"

#include <algorithm>

#include "tools/pack/context.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

using Property = MaterialSource::Property;

// Takes either a plain name, which means scale 1, 1 and offset 0, 0, or an object with its own
// fields.
void ReadTexture(Context& context, const JsonNode& node, Property& property) {
  Vector2 scale{1, 1};
  Vector2 offset;
  if (node.IsText()) {
    property.texture = node;
  } else {
    JsonFields fields(context, node);
    property.texture = fields.Take("texture");
    property.reducedTexture = fields.Take("lod1");
    fields.Field("scale", scale);
    fields.Field("offset", offset);
    fields.Finish();
  }
  if (property.reducedTexture && !property.texture) node.Fail("\"lod1\" needs a \"texture\" to stand in for");
  // Scale comes first, then offset: scale 2, 2 with offset 0.5, 0 gives 2, 2, 0.5, 0.
  property.value = {scale.x, scale.y, offset.x, offset.y};
}

std::vector<Property> ReadProperties(Context& context, const JsonNode& object, const Shader& shader) {
  JsonFields fields(context, object);
  std::vector<Property> properties;
  for (const JsonNode& node : object.Members()) {
    // This lookup refuses unknown keys, so `fields` needs no Finish at the end.
    const ShaderProperty* declared = shader.FindProperty(node.Key());
    if (!declared) node.Fail("the shader {} has no such property", shader.Name());
    Property& property = properties.emplace_back(Property{declared});
    if (declared->IsTexture()) {
      ReadTexture(context, node, property);
    } else if (declared->type == ShaderProperty::Type::Float) {
      // A float uses x alone.
      fields.Field(node.Key(), property.value.x);
    } else if (declared->type == ShaderProperty::Type::Vector) {
      fields.Field(node.Key(), property.value);
    } else {
      Color color;
      fields.Field(node.Key(), color);
      property.value = ToVector4(color);
    }
  }
  return properties;
}

// One pass that declares the keyword is enough.
bool HasKeyword(const Shader& shader, PropertyId keyword) {
  for (int pass = 0; pass < shader.PassCount(); ++pass) {
    if (std::ranges::count(shader.Pass(pass).keywords, keyword) > 0) return true;
  }
  return false;
}

}  // namespace

MaterialSource MaterialSource::Read(Context& context, const JsonNode& root) {
  root.AllowOnly({"shader", "renderQueue", "keywords", "properties", "asAsset"});
  MaterialSource source;
  source.shader = Cast<Shader>(&context.assets.Resolve(root.At("shader"), Shader::kType));
  // Set before the field is read, so the shader's queue holds unless the file gives another.
  source.renderQueue = static_cast<int16_t>(source.shader->Queue());

  JsonFields fields(context, root);
  fields.Field("renderQueue", source.renderQueue);
  fields.Field("asAsset", source.asAsset);
  for (const JsonNode& keyword : root.ItemsOf("keywords")) {
    if (!HasKeyword(*source.shader, keyword.Text())) {
      keyword.Fail("the shader {} has no keyword \"{}\"", source.shader->Name(), keyword.Text());
    }
    source.keywords.push_back(keyword.Text());
  }
  // Makes the result independent of the order in which the file lists the keywords.
  std::ranges::sort(source.keywords);
  if (const auto values = root.Find("properties")) source.properties = ReadProperties(context, *values, *source.shader);
  return source;
}

}  // namespace Quorvel::Pack
