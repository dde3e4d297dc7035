#pragma once

// What the start-up loader does for the services around it. Each is a plain list of calls, in an order that matters.
namespace Quorvel {

/// Hands the settings in the first resource pack to their owners. False, with a logged reason, if the pack lacks a
/// bundle that the game cannot run without.
bool TryLoadAssets();
/// The same from the editor's resources, when content does not come from packs.
void TryLoadEditorAssets();

/// In each round of the frame's loading block.
void UpdateLoadingServices();
/// When the loader is stopped.
void ClearLoadingServices();

}  // namespace Quorvel
