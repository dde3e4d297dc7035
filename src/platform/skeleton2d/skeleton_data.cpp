/*
 * Builds skeleton data from JSON text and a texture atlas, and looks up its parts by name.
 * SkeletonData::Read parses the text, a Reader fills the data section by section, and a last pass
 * scales lengths if asked. Names become indexes or pointers while reading, and whatever names
 * something unknown stops the load with an error, so posing and drawing can index without checks.
 * Sections that refer to others are read after them, and the lists must not grow once pointers
 * into them are taken.
 */
#include "platform/skeleton2d/skeleton_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/skeleton2d/skeleton_json.h"
#include "platform/skeleton2d/texture_atlas.h"

namespace Engine {

// Turns the curve into a table of points, since its share of value cannot be read directly from a
// share of time. The control points should have x from 0 to 1, which CurveOf checks.
SkeletonCurve SkeletonCurve::Bezier(float cx1, float cy1, float cx2, float cy2) {
  SkeletonCurve curve;
  curve.kind = Kind::Bezier;
  for (int i = 0; i < kSamples; ++i) {
    // Starts one step in, so the point (0, 0) is not stored, while the last sample has s at 1 and
    // is exactly (1, 1).
    const float s = static_cast<float>(i + 1) / kSamples;
    const float u = 1 - s;
    // The cubic through (0, 0), (cx1, cy1), (cx2, cy2), (1, 1).
    curve.samples[static_cast<size_t>(i * 2)] = 3 * u * u * s * cx1 + 3 * u * s * s * cx2 + s * s * s;
    // Pairs are stored as x, then y. For cy1 0.25 and cy2 0.75, s 0.5 gives 0.09375 + 0.28125 +
    // 0.125, which is 0.5.
    curve.samples[static_cast<size_t>(i * 2 + 1)] = 3 * u * u * s * cy1 + 3 * u * s * s * cy2 + s * s * s;
  }
  return curve;
}

// The same name may stand for different pictures in different slots, so both must match. Null
// tells the callers to try the default skin or to show nothing.
const SkeletonAttachment* SkeletonSkin::Find(int slot, std::string_view name) const {
  for (const Entry& entry : entries) {
    if (entry.slot == slot && entry.name == name) return entry.attachment;
  }
  return nullptr;
}

// Also used while the bones are still being read, when it sees just those read so far. Of bones
// with the same name the first is found.
int SkeletonData::FindBone(std::string_view name) const {
  for (const BoneData& bone : bones) {
    if (bone.name == name) return bone.index;
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (const SlotData& slot : slots) {
    if (slot.name == name) return slot.index;
  }
  return -1;
}

// The pointer leads into the list, so it holds for as long as the skins are not added to.
const SkeletonSkin* SkeletonData::FindSkin(std::string_view name) const {
  for (const SkeletonSkin& skin : skins) {
    if (skin.name == name) return &skin;
  }
  return nullptr;
}

// Callers keep this pointer as the animation's identity: AnimationStateData compares mix pairs by
// address, not by name.
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const SkeletonAnimation& animation : animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;
/// Far beyond any real skeleton, and small enough that no count built from them overflows.
constexpr size_t kMaxItems = 1 << 16;

/// "RRGGBB" or "RRGGBBAA".
Result<Color> ParseColor(std::string_view text) {
  if (text.size() != 6 && text.size() != 8) return Fail("a colour is not RRGGBB or RRGGBBAA: {}", text);
  // Alpha starts at 1 and stays there for six digits, which fill three channels.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 < text.size(); ++i) {
    unsigned value = 0;
    const char* first = text.data() + i * 2;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // Both digits must be used up: in "1G" the parse succeeds with 1 but ends one character early.
    // "FF8000" gives 1, about 0.502 and 0, with alpha 1.
    if (error != std::errc() || end != first + 2) return Fail("a colour is not hexadecimal: {}", text);
    channels[i] = static_cast<float>(value) / 255;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Fills the data in one pass over the parsed JSON, adding each item to its list and then checking
// it. After a failure the data is left half filled and must be thrown away, as SkeletonData::Read
// does. It holds references, so the JSON, the atlas and the data must outlive it.
class Reader {
 public:
  Reader(const SkeletonJson& root, const TextureAtlas& atlas, SkeletonData& data)
      : root_(root), atlas_(atlas), data_(data) {}

  Result<> Read() {
    if (!root_.IsObject()) return Fail("skeleton data is no JSON object");
    // The order matters: slots name bones, skins name slots, weighted vertices name bones, and
    // animations name bones, slots and events. The first failure ends the run.
    for (auto step : {&Reader::Bones, &Reader::Slots, &Reader::Skins, &Reader::Events, &Reader::Animations}) {
      if (Result<> done = (this->*step)(); !done) return done;
    }
    return {};
  }

 private:
  static Result<> Count(const SkeletonJson* list, std::string_view what) {
    // A missing list passes, since each caller decides for itself whether it can do without one.
    if (list && list->Size() > kMaxItems) return Fail("skeleton data has too many {}", what);
    return {};
  }

  Result<Color> ColorOf(const SkeletonJson& json, std::string_view key) {
    const std::string_view text = json.String(key);
    // A missing colour means white, which leaves the picture as it is when multiplied in; a text
    // that is there but malformed is an error.
    return text.empty() ? Result<Color>(Color::White()) : ParseColor(text);
  }

  Result<> Bones() {
    const SkeletonJson* list = root_.Find("bones");
    // Bones are the one section that must be there; the others may be missing and then leave their
    // lists empty.
    if (!list || !list->IsArray() || list->Size() == 0) return Fail("skeleton data has no bones");
    if (Result<> ok = Count(list, "bones"); !ok) return ok;
    for (const SkeletonJson& json : list->Items()) {
      BoneData& bone = data_.bones.emplace_back();
      bone.index = static_cast<int>(data_.bones.size()) - 1;
      bone.name = json.String("name");
      if (bone.name.empty()) return Fail("bone {} has no name", bone.index);
      if (const std::string_view parent = json.String("parent"); !parent.empty()) {
        // The search covers the bones read so far, so a parent further down the list is refused.
        // UpdateWorldTransform needs this order for its single pass.
        bone.parent = data_.FindBone(parent);
        if (bone.parent < 0)
          return Fail("bone {} names the parent {}, which does not come before it", bone.name, parent);
      } else if (bone.index > 0) {
        // Only index 0 gets past here without a parent, and its parent field then keeps its
        // default.
        return Fail("bone {} has no parent; only the first bone may be the root", bone.name);
      }
      bone.length = json.Float("length", 0);
      bone.x = json.Float("x", 0);
      bone.y = json.Float("y", 0);
      bone.rotation = json.Float("rotation", 0);
      // Scales default to 1 and the other numbers to 0, so a bone that gives just its name and
      // parent sits on its parent unchanged.
      bone.scaleX = json.Float("scaleX", 1);
      bone.scaleY = json.Float("scaleY", 1);
      bone.shearX = json.Float("shearX", 0);
      bone.shearY = json.Float("shearY", 0);
    }
    return {};
  }

  Result<> Slots() {
    const SkeletonJson* list = root_.Find("slots");
    if (!list) return {};
    if (Result<> ok = Count(list, "slots"); !ok) return ok;
    for (const SkeletonJson& json : list->Items()) {
      SlotData& slot = data_.slots.emplace_back();
      slot.index = static_cast<int>(data_.slots.size()) - 1;
      slot.name = json.String("name");
      slot.bone = data_.FindBone(json.String("bone"));
      // A missing bone ends up as -1 as well. Refusing it here is what lets ComputeWorldVertices
      // index the bones with the slot's value.
      if (slot.name.empty() || slot.bone < 0) return Fail("slot {} has no name or no known bone", slot.index);
      Result<Color> color = ColorOf(json, "color");
      if (!color) return Failure{color.Error()};
      slot.color = *color;
      slot.attachmentName = json.String("attachment");
      const std::string_view blend = json.String("blend", "normal");
      // The position in this table is cast to the enum, so its order must match SkeletonBlendMode:
      // "multiply" is found at 2 and becomes the value 2. Adding a mode means changing both in
      // step.
      static constexpr std::string_view kBlends[] = {"normal", "additive", "multiply", "screen"};
      const auto found = std::ranges::find(kBlends, blend);
      if (found == std::end(kBlends)) return Fail("slot {} has the unknown blend mode {}", slot.name, blend);
      slot.blendMode = static_cast<SkeletonBlendMode>(found - std::begin(kBlends));
    }
    return {};
  }

  /// The region's texture coordinates of a point given in the region's own unit square, from its top left.
  static void MapToRegion(const TextureAtlas::Region& region, float x, float y, float& u, float& v) {
    // The picture lies turned by a quarter in the atlas, so x runs along v and y along u. Its top
    // left, (0, 0), maps to (u2, v2) and its top right, (1, 0), to (u2, v).
    if (region.rotate) {
      u = region.u + (1 - y) * (region.u2 - region.u);
      v = region.v2 - x * (region.v2 - region.v);
    } else {
      u = region.u + x * (region.u2 - region.u);
      // y counts down from the top and v2 belongs to the top edge, so y 0 gives v2 and y 1 gives
      // v.
      v = region.v2 - y * (region.v2 - region.v);
    }
  }

  // Reads either of two layouts and tells them apart by length. Plain vertices take 2 numbers
  // each, weighted ones at least 5 (a count and four for one bone), so the lengths cannot be
  // mistaken for each other. Bones are filled for the weighted layout alone.
  Result<> VertexList(const SkeletonJson& json, SkeletonAttachment& attachment, int vertexCount) {
    const SkeletonJson* list = json.Find("vertices");
    if (!list || !list->IsArray()) return Fail("attachment {} has no vertices", attachment.name);
    if (list->Size() > kMaxItems * 4) return Fail("attachment {} has too many vertices", attachment.name);
    attachment.vertexCount = vertexCount;
    if (list->Size() == static_cast<size_t>(vertexCount) * 2) {
      for (const SkeletonJson& value : list->Items()) attachment.vertices.push_back(value.AsFloat());
      return {};
    }
    // Weighted: for each vertex its bone count, then bone, x, y and weight for each of those bones.
    size_t at = 0;
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
      if (at >= list->Size()) return Fail("attachment {} has too few vertices", attachment.name);
      const float countValue = (*list)[at++].AsFloat();
      const int count = static_cast<int>(countValue);
      // The count must be a whole number of at least 1, and its bones must fit in what is left of
      // the list. That check covers the reads in the loop below, which do not look at the length
      // again.
      if (count < 1 || static_cast<float>(count) != countValue || at + static_cast<size_t>(count) * 4 > list->Size())
        return Fail("attachment {} has a broken weighted vertex {}", attachment.name, vertex);
      // Counts and bone indexes go to one list, and x, y and weight to the other. The numbers 1,
      // 0, 5, 6, 1 add {1, 0} to the bones and {5, 6, 1} to the vertices, which is the layout
      // ComputeWorldVertices walks.
      attachment.bones.push_back(count);
      for (int k = 0; k < count; ++k) {
        const float boneValue = (*list)[at++].AsFloat();
        const int bone = static_cast<int>(boneValue);
        // The comparison with the float turns away fractions such as 1.5, which the cast would
        // quietly cut to 1.
        if (bone < 0 || static_cast<size_t>(bone) >= data_.bones.size() || static_cast<float>(bone) != boneValue)
          return Fail("attachment {} weighs a vertex to an unknown bone", attachment.name);
        attachment.bones.push_back(bone);
        for (int i = 0; i < 3; ++i) attachment.vertices.push_back((*list)[at++].AsFloat());
      }
    }
    // Numbers left over mean that the list was made for another vertex count, so the weights read
    // so far cannot be relied on.
    if (at != list->Size()) return Fail("attachment {} has vertices left over", attachment.name);
    return {};
  }

  // Works out the four corners of the picture in the bone's space once, at load. Scale comes
  // first, then rotation, then position, so the position is neither scaled nor turned by the
  // attachment's own values.
  Result<> Region(const SkeletonJson& json, SkeletonAttachment& attachment, const TextureAtlas::Region& region) {
    const float width = json.Float("width", region.originalWidth);
    const float height = json.Float("height", region.originalHeight);
    const float scaleX = json.Float("scaleX", 1);
    const float scaleY = json.Float("scaleY", 1);
    const float rotation = json.Float("rotation", 0) * kRadians;
    const float x = json.Float("x", 0);
    const float y = json.Float("y", 0);
    // The trimmed picture covers only part of the original's box.
    const float ratioX = region.originalWidth > 0 ? width / region.originalWidth : 0;
    const float ratioY = region.originalHeight > 0 ? height / region.originalHeight : 0;
    // A picture 100 wide, drawn at 200, has ratio 2. If trimming left 60 of it, starting at 10,
    // left is -100 + 20 = -80 and right is -80 + 120 = 40, before scaling.
    const float left = (-width / 2 + region.offsetX * ratioX) * scaleX;
    const float bottom = (-height / 2 + region.offsetY * ratioY) * scaleY;
    const float right = left + static_cast<float>(region.width) * ratioX * scaleX;
    const float top = bottom + static_cast<float>(region.height) * ratioY * scaleY;
    const float cosine = std::cos(rotation);
    const float sine = std::sin(rotation);
    // The texture coordinates and triangles below count on this order of corners, clockwise from
    // the bottom left with y up.
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
      const float cx = corners[i * 2];
      const float cy = corners[i * 2 + 1];
      attachment.offsets[static_cast<size_t>(i * 2)] = cx * cosine - cy * sine + x;
      attachment.offsets[static_cast<size_t>(i * 2 + 1)] = cx * sine + cy * cosine + y;
    }
    // Bottom left, top left, top right, bottom right of the picture as drawn.
    const float unit[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    attachment.uvs.resize(8);
    for (int i = 0; i < 4; ++i)
      MapToRegion(region, unit[i * 2], unit[i * 2 + 1], attachment.uvs[static_cast<size_t>(i * 2)],
                  attachment.uvs[static_cast<size_t>(i * 2 + 1)]);
    attachment.vertexCount = 4;
    // Both triangles share the diagonal from corner 0 to corner 2.
    attachment.triangles = {0, 1, 2, 2, 3, 0};
    return {};
  }

  // The number of texture coordinates sets the vertex count, and the vertex list is then held to
  // it. Nothing else in the JSON is asked for a count.
  Result<> Mesh(const SkeletonJson& json, SkeletonAttachment& attachment, const TextureAtlas::Region& region) {
    const SkeletonJson* uvs = json.Find("uvs");
    const SkeletonJson* triangles = json.Find("triangles");
    if (!uvs || !triangles || uvs->Size() % 2 != 0 || triangles->Size() % 3 != 0 || uvs->Size() == 0 ||
        uvs->Size() > kMaxItems * 2)
      return Fail("mesh {} needs uvs in pairs and triangles in threes", attachment.name);
    const int vertexCount = static_cast<int>(uvs->Size() / 2);
    if (Result<> ok = VertexList(json, attachment, vertexCount); !ok) return ok;
    attachment.uvs.resize(uvs->Size());
    // A mesh gives its coordinates within its own picture; they are moved to where the atlas
    // placed it, turned if need be.
    for (int i = 0; i < vertexCount; ++i)
      MapToRegion(region, (*uvs)[static_cast<size_t>(i * 2)].AsFloat(),
                  (*uvs)[static_cast<size_t>(i * 2 + 1)].AsFloat(), attachment.uvs[static_cast<size_t>(i * 2)],
                  attachment.uvs[static_cast<size_t>(i * 2 + 1)]);
    for (const SkeletonJson& index : triangles->Items()) {
      const float value = index.AsFloat();
      if (value < 0 || value >= static_cast<float>(vertexCount) || std::floor(value) != value)
        return Fail("mesh {} has a triangle corner outside its vertices", attachment.name);
      // There are at most 65536 vertices, as the size check above allows twice that many
      // coordinates, so the highest index is 65535 and fits 16 bits.
      attachment.triangles.push_back(static_cast<uint16_t>(value));
    }
    return {};
  }

  Result<> Attachment(const SkeletonJson& json, int slot, std::string_view name, SkeletonSkin& skin) {
    // Held through a unique_ptr, so the attachment keeps its address while the list grows. Skins
    // and slots point to it without owning it.
    auto& attachment = *data_.attachments.emplace_back(std::make_unique<SkeletonAttachment>());
    // Two names are in play: the key it is listed under, which the skin searches by, and its own
    // name, which defaults to that key and in turn serves as the default atlas path.
    attachment.name = json.String("name", name);
    Result<Color> color = ColorOf(json, "color");
    if (!color) return Failure{color.Error()};
    attachment.color = *color;
    const std::string_view type = json.String("type", "region");
    Result<> done;
    if (type == "clipping") {
      attachment.type = AttachmentType::Clipping;
      if (const std::string_view end = json.String("end"); !end.empty()) {
        // Slots are complete by now, so the clip may end at any slot of the skeleton.
        attachment.endSlot = data_.FindSlot(end);
        if (attachment.endSlot < 0) return Fail("clipping {} ends at the unknown slot {}", attachment.name, end);
      }
      const float count = json.Float("vertexCount", 0);
      // A clipping shape has no texture coordinates to count, so it states its vertex count
      // itself. Checking for a whole number within range comes before the cast to int.
      if (count < 3 || count > static_cast<float>(kMaxItems) || std::floor(count) != count)
        return Fail("clipping {} needs three vertices or more", attachment.name);
      done = VertexList(json, attachment, static_cast<int>(count));
    } else if (type == "region" || type == "mesh") {
      const std::string_view path = json.String("path", attachment.name);
      const TextureAtlas::Region* region = atlas_.FindRegion(path);
      if (!region) return Fail("attachment {} names the region {}, which the atlas lacks", attachment.name, path);
      attachment.type = type == "mesh" ? AttachmentType::Mesh : AttachmentType::Region;
      done = type == "mesh" ? Mesh(json, attachment, *region) : Region(json, attachment, *region);
    } else {
      return Fail("attachment {} has the unknown type {}", attachment.name, type);
    }
    if (!done) return done;
    // Reached only when everything above worked, so a skin lists no half-read attachment.
    skin.entries.push_back({slot, std::string(name), &attachment});
    return {};
  }

  Result<> Skins() {
    const SkeletonJson* list = root_.Find("skins");
    if (!list) return {};
    if (Result<> ok = Count(list, "skins"); !ok) return ok;
    data_.skins.reserve(list->Size());
    for (const SkeletonJson& json : list->Items()) {
      SkeletonSkin& skin = data_.skins.emplace_back();
      skin.name = json.String("name");
      const SkeletonJson* slots = json.Find("attachments");
      // A skin without attachments is still kept and can be chosen by name.
      if (!slots) continue;
      for (size_t s = 0; s < slots->Size(); ++s) {
        // Keys and values of an object run side by side: key s names the slot and item s holds its
        // attachments.
        const int slot = data_.FindSlot(slots->Keys()[s]);
        if (slot < 0) return Fail("skin {} names the unknown slot {}", skin.name, slots->Keys()[s]);
        const SkeletonJson& attachments = (*slots)[s];
        for (size_t a = 0; a < attachments.Size(); ++a) {
          if (Result<> ok = Attachment(attachments[a], slot, attachments.Keys()[a], skin); !ok) return ok;
        }
      }
    }
    // Looked up after the loop, when the list has its final size and the pointer stays valid. It
    // is null if no skin has that name, and lookups then use the current skin alone.
    data_.defaultSkin = data_.FindSkin("default");
    return {};
  }

  Result<> Events() {
    const SkeletonJson* map = root_.Find("events");
    if (!map) return {};
    if (Result<> ok = Count(map, "events"); !ok) return ok;
    for (size_t i = 0; i < map->Size(); ++i) {
      const SkeletonJson& json = (*map)[i];
      // These numbers and text are the event's defaults; a key in an animation may replace each of
      // them.
      data_.events.push_back({map->Keys()[i], static_cast<int>(json.Float("int", 0)), json.Float("float", 0),
                              std::string(json.String("string"))});
    }
    return {};
  }

  Result<SkeletonCurve> CurveOf(const SkeletonJson& key) {
    const SkeletonJson* curve = key.Find("curve");
    // A key without a curve gets a default-built one, so there is still one curve for each key.
    if (!curve) return SkeletonCurve{};
    if (curve->IsString() && curve->AsString() == "stepped") return SkeletonCurve{SkeletonCurve::Kind::Stepped};
    if (curve->IsArray() && curve->Size() == 4) {
      const float cx1 = (*curve)[0].AsFloat();
      const float cx2 = (*curve)[2].AsFloat();
      // The time must move forward along the curve for the curve to be a function of it.
      if (cx1 < 0 || cx1 > 1 || cx2 < 0 || cx2 > 1) return Fail("a curve's control points leave the time between keys");
      // Unlike the x values, the y values may leave 0 to 1, which lets an animated value overshoot
      // its key and come back.
      return SkeletonCurve::Bezier(cx1, (*curve)[1].AsFloat(), cx2, (*curve)[3].AsFloat());
    }
    return Fail("a curve is neither \"stepped\" nor four numbers");
  }

  /// Keys with times that never go backwards; `values` names what each key holds after its time.
  Result<> Keys(const SkeletonJson& keys, SkeletonTimeline& timeline,
                std::initializer_list<std::pair<const char*, float>> values, SkeletonAnimation& animation) {
    if (!keys.IsArray() || keys.Size() == 0 || keys.Size() > kMaxItems)
      return Fail("a timeline of {} has no keys", animation.name);
    // Timelines without values get a stride of 1, so their frames are bare times and what each key
    // carries goes in a separate list.
    timeline.stride = 1 + static_cast<int>(values.size());
    float last = -1;
    for (const SkeletonJson& key : keys.Items()) {
      const float time = key.Float("time", 0);
      // Equal times are allowed and make a jump. FrameAt relies on this order both for its scan
      // and for its search.
      if (time < last || time < 0) return Fail("animation {} has keys out of time order", animation.name);
      last = time;
      // The duration ends up as the latest key of all the animation's timelines, and looping wraps
      // at it.
      animation.duration = std::max(animation.duration, time);
      timeline.frames.push_back(time);
      // A colour comes as one text instead of four fields, so here `values` serves just for its
      // count, which makes the stride 5. The type must be set before this is called.
      if (timeline.type == TimelineType::Color) {
        Result<Color> color = ColorOf(key, "color");
        if (!color) return Failure{color.Error()};
        timeline.frames.insert(timeline.frames.end(), {color->r, color->g, color->b, color->a});
      } else {
        for (const auto& [name, fallback] : values) timeline.frames.push_back(key.Float(name, fallback));
      }
      Result<SkeletonCurve> curve = CurveOf(key);
      if (!curve) return Failure{curve.Error()};
      // Added once for each key, the last included, so the key's number finds its curve in
      // ValuesAt.
      timeline.curves.push_back(*curve);
    }
    return {};
  }

  // Makes a separate timeline for each kind of movement of each bone, so the kinds may have keys
  // at different times.
  Result<> BoneTimelines(const SkeletonJson& bones, SkeletonAnimation& animation) {
    for (size_t b = 0; b < bones.Size(); ++b) {
      const int bone = data_.FindBone(bones.Keys()[b]);
      if (bone < 0) return Fail("animation {} names the unknown bone {}", animation.name, bones.Keys()[b]);
      const SkeletonJson& kinds = bones[b];
      for (size_t k = 0; k < kinds.Size(); ++k) {
        const std::string& kind = kinds.Keys()[k];
        SkeletonTimeline timeline;
        timeline.target = bone;
        Result<> ok;
        if (kind == "rotate") {
          timeline.type = TimelineType::Rotate;
          ok = Keys(kinds[k], timeline, {{"value", 0.f}}, animation);
        } else if (kind == "translate" || kind == "shear") {
          timeline.type = kind == "translate" ? TimelineType::Translate : TimelineType::Shear;
          ok = Keys(kinds[k], timeline, {{"x", 0.f}, {"y", 0.f}}, animation);
        } else if (kind == "scale") {
          timeline.type = TimelineType::Scale;
          // Scale keys multiply the setup scale, so a missing axis must be 1 to change nothing;
          // offsets and angles use 0 for the same reason.
          ok = Keys(kinds[k], timeline, {{"x", 1.f}, {"y", 1.f}}, animation);
        } else {
          return Fail("animation {} has the unknown bone timeline {}", animation.name, kind);
        }
        if (!ok) return ok;
        animation.timelines.push_back(std::move(timeline));
      }
    }
    return {};
  }

  Result<> SlotTimelines(const SkeletonJson& slots, SkeletonAnimation& animation) {
    for (size_t s = 0; s < slots.Size(); ++s) {
      const int slot = data_.FindSlot(slots.Keys()[s]);
      if (slot < 0) return Fail("animation {} names the unknown slot {}", animation.name, slots.Keys()[s]);
      const SkeletonJson& kinds = slots[s];
      for (size_t k = 0; k < kinds.Size(); ++k) {
        const std::string& kind = kinds.Keys()[k];
        SkeletonTimeline timeline;
        timeline.target = slot;
        if (kind == "color") {
          timeline.type = TimelineType::Color;
          if (Result<> ok = Keys(kinds[k], timeline, {{"r", 1.f}, {"g", 1.f}, {"b", 1.f}, {"a", 1.f}}, animation); !ok)
            return ok;
        } else if (kind == "attachment") {
          timeline.type = TimelineType::Attachment;
          if (Result<> ok = Keys(kinds[k], timeline, {}, animation); !ok) return ok;
          // Runs over the same keys in the same order as Keys did, so names and times match by
          // number. A key without a name stores an empty one, which hides the slot.
          for (const SkeletonJson& key : kinds[k].Items()) timeline.names.emplace_back(key.String("name"));
        } else {
          return Fail("animation {} has the unknown slot timeline {}", animation.name, kind);
        }
        animation.timelines.push_back(std::move(timeline));
      }
    }
    return {};
  }

  /// Slots named with an offset move that far along the setup order; the others keep their order in what is left.
  Result<std::vector<int>> DrawOrder(const SkeletonJson& key, std::string_view animation) {
    const SkeletonJson* offsets = key.Find("offsets");
    // No offsets means the setup order, which ApplyDrawOrder recognises by the empty list.
    if (!offsets || offsets->Size() == 0) return std::vector<int>{};
    const int count = static_cast<int>(data_.slots.size());
    // Here -1 marks a place not yet taken. With four slots and slot 0 moved by 2, the order
    // becomes {-1, -1, 0, -1} and the unchanged slots are 1, 2 and 3.
    std::vector<int> order(static_cast<size_t>(count), -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const SkeletonJson& offset : offsets->Items()) {
      const int slot = data_.FindSlot(offset.String("slot"));
      // `original` has moved past the slots already handled, so this also catches a slot named
      // twice.
      if (slot < 0 || slot < original)
        return Fail("animation {} has a draw order with unknown or unsorted slots", animation);
      while (original < slot) unchanged.push_back(original++);
      const int place = original + static_cast<int>(offset.Float("offset", 0));
      // Two slots sent to the same place are refused as well, since one would overwrite the other.
      if (place < 0 || place >= count || order[static_cast<size_t>(place)] != -1)
        return Fail("animation {} moves slot {} out of the draw order", animation, offset.String("slot"));
      order[static_cast<size_t>(place)] = original++;
    }
    while (original < count) unchanged.push_back(original++);
    size_t next = unchanged.size();
    // There are as many free places as unchanged slots, so filling from the back uses up both. In
    // the example above, 3, 2 and 1 go to places 3, 1 and 0, giving {1, 2, 0, 3}.
    for (int i = count - 1; i >= 0; --i) {
      if (order[static_cast<size_t>(i)] == -1) order[static_cast<size_t>(i)] = unchanged[--next];
    }
    return order;
  }

  Result<> Animations() {
    const SkeletonJson* map = root_.Find("animations");
    if (!map) return {};
    if (Result<> ok = Count(map, "animations"); !ok) return ok;
    for (size_t i = 0; i < map->Size(); ++i) {
      // The reference holds for this round only, as the next emplace_back may move the animations.
      // Pointers to animations are therefore taken after loading.
      SkeletonAnimation& animation = data_.animations.emplace_back();
      animation.name = map->Keys()[i];
      const SkeletonJson& json = (*map)[i];
      if (const SkeletonJson* bones = json.Find("bones"))
        if (Result<> ok = BoneTimelines(*bones, animation); !ok) return ok;
      if (const SkeletonJson* slots = json.Find("slots"))
        if (Result<> ok = SlotTimelines(*slots, animation); !ok) return ok;
      if (const SkeletonJson* keys = json.Find("drawOrder")) {
        SkeletonTimeline timeline;
        timeline.type = TimelineType::DrawOrder;
        if (Result<> ok = Keys(*keys, timeline, {}, animation); !ok) return ok;
        // Adds one order for each key, empty ones included, so that the key's number finds its
        // order in SkeletonAnimation::Apply.
        for (const SkeletonJson& key : keys->Items()) {
          Result<std::vector<int>> order = DrawOrder(key, animation.name);
          if (!order) return Failure{order.Error()};
          timeline.drawOrders.push_back(std::move(*order));
        }
        animation.timelines.push_back(std::move(timeline));
      }
      if (const SkeletonJson* keys = json.Find("events")) {
        SkeletonTimeline timeline;
        timeline.type = TimelineType::Event;
        if (Result<> ok = Keys(*keys, timeline, {}, animation); !ok) return ok;
        for (const SkeletonJson& key : keys->Items()) {
          const std::string_view name = key.String("name");
          const auto found = std::ranges::find(data_.events, name, &SkeletonEventData::name);
          if (found == data_.events.end()) return Fail("animation {} fires the unknown event {}", animation.name, name);
          // Points into the event list, which Events has completed by now; adding to it later
          // could leave this pointer dangling.
          timeline.eventDatas.push_back(&*found);
          // Each value the key leaves out is taken from the event's own defaults, so firing needs
          // no further lookup.
          timeline.eventValues.push_back(
              {found->name, static_cast<int>(key.Float("int", static_cast<float>(found->intValue))),
               key.Float("float", found->floatValue), std::string(key.String("string", found->stringValue))});
        }
        animation.timelines.push_back(std::move(timeline));
      }
    }
    return {};
  }

  const SkeletonJson& root_;
  const TextureAtlas& atlas_;
  SkeletonData& data_;
};

/// Lengths in the skeleton's space; weights, angles and scales stay.
void Scale(SkeletonData& data, float scale) {
  for (BoneData& bone : data.bones) {
    bone.x *= scale;
    bone.y *= scale;
    bone.length *= scale;
  }
  for (const auto& attachment : data.attachments) {
    for (float& offset : attachment->offsets) offset *= scale;
    // A weighted vertex carries its weight as a third number, which the wider stride steps over.
    const size_t stride = attachment->IsWeighted() ? 3 : 2;
    for (size_t i = 0; i + 1 < attachment->vertices.size(); i += stride) {
      attachment->vertices[i] *= scale;
      attachment->vertices[i + 1] *= scale;
    }
  }
  for (SkeletonAnimation& animation : data.animations) {
    for (SkeletonTimeline& timeline : animation.timelines) {
      // Of the timelines, only translation holds lengths. Its keys are time, x and y, so with a
      // scale of 0.5 the key {2, 10, 20} becomes {2, 5, 10} and keeps its time.
      if (timeline.type != TimelineType::Translate) continue;
      for (size_t i = 0; i < timeline.frames.size(); i += 3) {
        timeline.frames[i + 1] *= scale;
        timeline.frames[i + 2] *= scale;
      }
    }
  }
}

}  // namespace

// Returns either complete data or the first error; half-filled data is freed on the way out. The
// result is const because many skeletons may share it.
Result<std::shared_ptr<const SkeletonData>> SkeletonData::Read(std::string_view json, const TextureAtlas& atlas,
                                                               float scale) {
  Result<SkeletonJson> root = SkeletonJson::Parse(json);
  if (!root) return Failure{root.Error()};
  auto data = std::make_shared<SkeletonData>();
  if (Result<> read = Reader(*root, atlas, *data).Read(); !read) return Failure{read.Error()};
  // Runs after everything is read and once for each load, so lengths are scaled a single time and
  // posing needs no scale of its own.
  if (scale != 1) Scale(*data, scale);
  return std::shared_ptr<const SkeletonData>(std::move(data));
}

}  // namespace Engine
