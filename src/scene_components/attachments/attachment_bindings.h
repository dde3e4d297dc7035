#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The scene attachments that scripts drive. Takes the global module.
void BindSceneAttachments(Engine::ScriptModule& globals);

}  // namespace Quorvel
