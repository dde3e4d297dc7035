/*
 * Builds a small skinned and animated glTF model in two halves, a binary buffer and the JSON that
 * describes it. The accessors find their data by byte offset, so the order and sizes written in
 * `RigBuffer` must agree with the offsets and the byte length in `RigGltf`.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/io/bytes.h"

namespace Quorvel {

/// A triangle skinned to two joints, the second a unit above the first, and an animation that turns the second.
inline std::string RigBuffer() {
  ByteWriter out;
  // Nine floats of 4 bytes fill bytes 0 to 35, so the joints start at 36. Their 12 bytes lead to
  // 48, and the 48 bytes of weights to 96.
  for (const float number : {0, 0, 0, 1, 0, 0, 0, 1, 0}) out.Float(number);           // positions, 0
  for (const uint8_t joint : {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) out.UInt8(joint);  // joints, 36
  for (const float weight : {1.f, 0.f, 0.f, 0.f, 0.25f, 0.75f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f})
    out.Float(weight);                 // weights, 48
  // Matrices are stored by column, so `y` is the vertical translation. The second joint stands at
  // height 1, and its inverse matrix moves by -1. Two matrices of 64 bytes end at 224.
  for (const float y : {0.f, -1.f}) {  // bind matrices, 96
    for (const float number : {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, y, 0.f, 1.f})
      out.Float(number);
  }
  for (const float time : {0.f, 2.f}) out.Float(time);                                                  // times, 224
  // Quaternions in the order x, y, z, w: no turn, then 90 degrees about the y axis. Their 32 bytes
  // end the buffer at 264.
  for (const float number : {0.f, 0.f, 0.f, 1.f, 0.f, 0.7071068f, 0.f, 0.7071068f}) out.Float(number);  // 232
  return std::string(AsText(out.View()));
}

// Replaces the first occurrence of `patch.first` with `patch.second`, to vary one detail of the
// model. The default patch is found at position 0 with length 0 and changes nothing. A text that
// does not occur makes `replace` throw `std::out_of_range`.
inline std::string RigGltf(std::pair<std::string_view, std::string_view> patch = {}) {
  std::string text = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 2]}],
    "nodes": [{"name": "Hip", "children": [1]}, {"name": "Knee", "translation": [0, 1, 0]},
              {"name": "Body", "mesh": 0, "skin": 0}],
    "skins": [{"joints": [0, 1], "inverseBindMatrices": 3}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}}]}],
    "animations": [{"name": "Wave", "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}],
                    "samplers": [{"input": 4, "output": 5}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3},
                  {"bufferView": 0, "componentType": 5121, "type": "VEC4", "count": 3, "byteOffset": 36},
                  {"bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 3, "byteOffset": 48},
                  {"bufferView": 0, "componentType": 5126, "type": "MAT4", "count": 2, "byteOffset": 96},
                  {"bufferView": 0, "componentType": 5126, "type": "SCALAR", "count": 2, "byteOffset": 224},
                  {"bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 2, "byteOffset": 232}],
    "bufferViews": [{"buffer": 0, "byteLength": 264}], "buffers": [{"uri": "rig.bin", "byteLength": 264}]})";
  return text.replace(text.find(patch.first), patch.first.size(), patch.second);
}

}  // namespace Quorvel
