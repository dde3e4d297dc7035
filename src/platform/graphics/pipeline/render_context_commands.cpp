/*
 * Plays back a command list in the order it was recorded, with one Run overload for each kind of
 * command. The commands share the state kept in the context: the bound camera, viewport, scissor,
 * matrices and temporary textures. Binding a target resets viewport and scissor, so commands that
 * set those must follow it.
 */
#include <algorithm>

#include "platform/graphics/pipeline/render_context.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

constexpr Matrix4x4 kIdentity;

}  // namespace

void RenderContext::Execute(const CommandList& commands) {
  const auto run = [&](const auto& command) {
    // Commands that refer to data stored in the list, such as vectors or property blocks, have an
    // overload that takes the list as well; the compiler picks it by command type.
    if constexpr (requires { this->Run(command, commands); }) {
      Run(command, commands);
    } else {
      Run(command);
    }
  };
  for (const CommandList::Command& command : commands.commands_) std::visit(run, command);
}

Texture* RenderContext::Resolve(const RenderTargetId& id) const {
  // For the camera target, null means the screen.
  if (id.isCameraTarget) return camera_ ? camera_->targetTexture.Get() : nullptr;
  return id.property ? Shader::Globals().GetTexture(id.property) : id.texture.Get();
}

void RenderContext::Run(const CommandList::BindTarget& command) {
  DeviceTarget target;
  PixelRect area{0, 0, Screen::Width(), Screen::Height()};
  if (auto* color = Cast<RenderTexture>(Resolve(command.color))) {
    const int mip = std::clamp(command.mip, 0, color->MipCount() - 1);
    target = color->PrepareTarget(mip);
    // Each level halves the size but never below one pixel: a 256 by 4 texture at mip 3 gives 32
    // by 1.
    area = {0, 0, std::max(color->Width() >> mip, 1), std::max(color->Height() >> mip, 1)};
    if (auto* depth = Cast<RenderTexture>(Resolve(command.depth))) target.depth = depth->PrepareTarget().depth;
  } else if (!command.color.isCameraTarget) {
    // What was meant for it must not land on the screen.
    Log::Error("[RenderContext] SetRenderTarget, the target {} is not a render texture", command.color.property.Name());
    area = {};
  }
  // Applies to a camera's texture as well as to the screen, and replaces the full area chosen
  // above.
  if (command.color.isCameraTarget && camera_) area = camera_->Viewport();

  GraphicsDevice::Current().SetTarget(target);
  Run(CommandList::Viewport{area});
  Run(CommandList::Scissor{});
}

void RenderContext::Run(const CommandList::ClearTarget& command) {
  if (command.flags == ClearFlag::None) return;
  GraphicsDevice& device = GraphicsDevice::Current();
  // Without a scissor of its own, the clear is held to the viewport, so a camera covering part of
  // the screen leaves the rest alone. The earlier scissor is put back afterwards.
  device.SetScissor(scissor_ ? &*scissor_ : &viewport_);
  device.Clear(command.flags, command.color);
  Run(CommandList::Scissor{scissor_});
}

void RenderContext::Run(const CommandList::Viewport& command) {
  GraphicsDevice::Current().SetViewport(viewport_ = command.rect);
}

void RenderContext::Run(const CommandList::Scissor& command) {
  scissor_ = command.rect;
  GraphicsDevice::Current().SetScissor(scissor_ ? &*scissor_ : nullptr);
}

void RenderContext::Run(const CommandList::ViewProjection& command) {
  SetViewProjection(command.view, command.projection);
}

void RenderContext::Run(const CommandList::InvertCulling& command) { painter_.invertCulling = command.invert; }

void RenderContext::Run(const CommandList::GlobalVector& command) {
  Shader::Globals().SetVector(command.id, command.value);
}

void RenderContext::Run(const CommandList::GlobalArray& command, const CommandList& list) {
  Shader::Globals().SetVectorArray(command.id, std::span(list.vectors_).subspan(command.start, command.size));
}

void RenderContext::Run(const CommandList::GlobalTexture& command) {
  // Looked up when the command runs, so a later change to the source property does not carry over.
  Shader::Globals().SetTexture(command.id, Resolve(command.texture));
}

void RenderContext::Run(const CommandList::GlobalKeyword& command) {
  Shader::SetGlobalKeyword(command.keyword, command.enabled);
}

void RenderContext::Run(const CommandList::GetTemporary& command) {
  // Keeps each id in the list at most once, which lets a release stop at the first match.
  Run(CommandList::ReleaseTemporary{command.id});
  RenderTexture* texture = RenderTexture::GetTemporary(command.descriptor);
  texture->filterMode = command.filter;
  temporaries_.push_back({command.id, texture});
  Shader::Globals().SetTexture(command.id, texture);
}

void RenderContext::Run(const CommandList::ReleaseTemporary& command) {
  const auto held = std::ranges::find(temporaries_, command.id, &Temporary::id);
  // Releasing an id that is not held does nothing.
  if (held == temporaries_.end()) return;
  RenderTexture::ReleaseTemporary(held->texture.Get());
  temporaries_.erase(held);
  Shader::Globals().SetTexture(command.id, nullptr);
}

void RenderContext::Run(const CommandList::BlitTexture& command) {
  if (!command.material && !copyMaterial_) copyMaterial_ = New<Material>(Shader::Find("Hidden/Blit"));
  const Material& material = command.material ? *command.material : *copyMaterial_;
  blitProperties_.SetTexture(ShaderIds::MainTex, Resolve(command.source));
  Run(CommandList::BindTarget{command.destination});

  // The matrices are restored after the blit, but the destination stays bound, with its viewport
  // and no scissor.
  const CommandList::ViewProjection before{view_, projection_};
  SetViewProjection(kIdentity, kIdentity);
  Mesh& quad = Mesh::FullscreenQuad();
  // Every blit passes the same property block, so without a new run a second blit with the same
  // material would look already bound and keep the earlier source.
  painter_.Begin();
  DrawPasses({&quad, quad.SubMesh(0), &material, 0, &blitProperties_, {&kIdentity}}, command.pass);
  Run(before);
}

void RenderContext::Run(const CommandList::Draw& command, const CommandList& list) {
  Mesh* mesh = command.mesh.Get();
  if (!mesh || !command.material) return;
  // Commands in between may have changed globals, so each draw is a run of its own.
  painter_.Begin();
  DrawPasses(
      {mesh, mesh->SubMesh(command.subMesh), command.material.Get(), 0, list.Block(command.block), {&command.matrix}},
      command.pass);
}

void RenderContext::Run(const CommandList::Dispatch& command, const CommandList& list) {
  Shader* shader = command.shader.Get();
  // The range is checked before Pass is asked for the kernel.
  if (!shader || command.kernel < 0 || command.kernel >= shader->PassCount() ||
      !shader->Pass(command.kernel).isKernel) {
    return Log::Error("[RenderContext] DispatchCompute, {} names a kernel that does not exist", list.Name());
  }
  ShaderProgram* program = shader->Program(command.kernel, {});
  if (!program) return;
  GraphicsDevice& device = GraphicsDevice::Current();
  // A dispatch has no material, so values come from the command's block, then the shader's
  // defaults.
  const PropertySources sources{list.Block(command.block), nullptr, &shader->Defaults()};
  program->Bind(device, sources, sources.Versions());
  device.Dispatch(command.groupsX, command.groupsY, command.groupsZ);
}

}  // namespace Engine
