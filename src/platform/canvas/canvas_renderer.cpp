/*
 * Holds what one renderer draws and reports changes to the draw list of the canvas that last
 * collected it. Most setters mark that list dirty, while SetMesh can ask for a rewrite in place.
 * CanvasDrawList writes drawnBy_ and depth_ during its walk, so before the first walk and after
 * disabling, changes reach no list.
 */
#include "platform/canvas/canvas_renderer.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_draw_list.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/loop/time.h"

namespace Engine {

Mesh* CanvasRenderer::GetMesh() const { return mesh_.Get(); }
Material* CanvasRenderer::GetMaterial() const { return material_.Get(); }
Material* CanvasRenderer::GetPopMaterial() const { return popMaterial_.Get(); }
Texture* CanvasRenderer::GetTexture() const { return texture_.Get(); }

void CanvasRenderer::SetMesh(Mesh* mesh) {
  // Setting the same mesh again must pass, since its vertices may have changed.
  if (!mesh && !mesh_.IsSet()) return;
  mesh_ = mesh;
  // The merged mesh holds copies of the vertices, so another mesh is written over the run of the last one just as
  // the same mesh changed would be.
  const Canvas* canvas = drawnBy_.Get();
  // With a pop instruction the mesh may be merged twice, but a report names only one depth.
  if (mesh && !hasPopInstruction_ && canvas && canvas->drawList_)
    return canvas->drawList_->MarkMeshChanged(*this, depth_);
  MarkDirty();
}

void CanvasRenderer::SetMaterialCount(int count) {
  if (count <= 0) SetMaterial(nullptr);
  // Must come last, because SetMaterial sets the count to 1 even for null.
  materialCount_ = Math::Clamp(count, 0, 1);
}

void CanvasRenderer::SetMaterial(Material* material, int index) {
  if (index != 0) return;
  materialCount_ = 1;
  Set(material_, Ref(material));
}

void CanvasRenderer::SetPopMaterialCount(int count) {
  if (count <= 0) SetPopMaterial(nullptr);
}

void CanvasRenderer::SetPopMaterial(Material* material, int index) {
  if (index == 0) Set(popMaterial_, Ref(material));
}

void CanvasRenderer::SetTexture(Texture* texture) { Set(texture_, Ref(texture)); }

float CanvasRenderer::InheritedAlpha() const { return color_.a * CanvasGroup::EffectOn(GetTransform()).alpha; }

void CanvasRenderer::Clear() {
  SetMesh(nullptr);
  SetMaterialCount(0);
  SetPopMaterialCount(0);
  SetTexture(nullptr);
}

int CanvasRenderer::AbsoluteDepth() const {
  const Canvas* canvas = drawnBy_.Get();
  const bool isListed = canvas && canvas->drawList_ && canvas->drawList_->Lists(*this, depth_);
  // With the canvas starting at 12, depth_ 3 gives 15.
  return isListed && canvas->firstDepth_ >= 0 ? canvas->firstDepth_ + depth_ : -1;
}

bool CanvasRenderer::HasMoved() {
  const uint32_t version = GetTransform().WorldVersion();
  // Enabling resets the seen version, which then differs from any number, so the first call counts
  // as a move. Storing the frame keeps later calls in it true.
  if (std::exchange(seenWorldVersion_, version) != version) movedInFrame_ = Time::FrameCount();
  return movedInFrame_ == Time::FrameCount();
}

void CanvasRenderer::MarkDirty() {
  const Canvas* canvas = drawnBy_.Get();
  if (canvas && canvas->drawList_) canvas->drawList_->MarkDirty();
}

void CanvasRenderer::OnEnable() {
  seenWorldVersion_.reset();
  GetTransform().MarkContentChanged();
}

void CanvasRenderer::OnDisable() {
  // Must come before drawnBy_ is cleared, or the list could not be found.
  MarkDirty();
  drawnBy_ = nullptr;
}

}  // namespace Engine
