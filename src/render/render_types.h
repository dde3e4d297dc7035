#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Makes the pipeline's setting assets known to archives and the packer, with the graphics types that they refer to.
void RegisterRenderTypes();

/// Adds Quorvel.RenderTextures to the global module.
void BindRenderTextures(Engine::ScriptModule& m);
/// Adds OptimizeShaderKeywordAsset to the global module.
void BindKeywordTable(Engine::ScriptModule& m);
void BindEffects(Engine::ScriptModule& globals);

}  // namespace Quorvel
