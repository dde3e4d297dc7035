#pragma once

#include "debugger/field_widgets.h"

namespace Quorvel {

class RGUIMeshParticleRenderer;
namespace Particle {
struct ColorGradient;
struct Move;
struct Rotation;
struct Scale;
struct UVAnimation;
struct UV0ZWAnimation;
}  // namespace Particle

/// The body of the mesh particle renderer's section of the entity inspector: its main fields in the section that the
/// caller opened, then a section of its own for each module it has. It only shows; it writes nothing back. The open
/// state of each module's section is shared by every renderer shown.
class RGUIRuntimeMeshParticleRendererGUI {
 public:
  /// Draws the main fields, then closes the caller's section.
  static void MainModuleGUI(const RGUIMeshParticleRenderer& renderer);
  /// The module sections, in a fixed order; none for a module the renderer lacks.
  static void ModuleGUI(const RGUIMeshParticleRenderer& renderer);

  static void VertColorModuleGUI(const Particle::ColorGradient& module);
  static void MoveModuleGUI(const Particle::Move& module);
  static void RotationModuleGUI(const Particle::Rotation& module);
  static void ScaleModuleGUI(const Particle::Scale& module);
  static void UVAnimationModuleGUI(const Particle::UVAnimation& module);
  static void UV0ZWAnimationModuleGUI(const Particle::UV0ZWAnimation& module);

  static inline SavedBool vertColorModuleIsFoldout{"RGUIEntityEdtior.MeshPrticleRenderer.VertColorModule", false};
  static inline SavedBool moveModuleIsFoldout{"RGUIEntityEdtior.MeshPrticleRenderer.MoveMoudle", false};
  static inline SavedBool rotationModuleIsFoldout{"RGUIEntityEdtior.MeshPrticleRenderer.RotationMoudle", false};
  static inline SavedBool scaleModuleIsFoldout{"RGUIEntityEdtior.MeshPrticleRenderer.ScaleModuleIsFoldout", false};
  static inline SavedBool uvAnimtionModuleIsFoldout{"RGUIEntityEdtior.MeshPrticleRenderer.UVAnimtionModuleIsFoldout",
                                                    false};
  static inline SavedBool uv0zwAnimtionModuleIsFoldout{
      "RGUIEntityEdtior.MeshPrticleRenderer.UV0ZWAnimtionModuleIsFoldout", false};
};

}  // namespace Quorvel
