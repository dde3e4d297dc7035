/*
 * Draws a mesh particle renderer's fields and modules as read-only rows in foldout sections.
 * MainModuleGUI fills and closes a section that its caller has opened, then ModuleGUI opens and
 * closes one for each module present, passing the matching draw function to ModuleSection. The row
 * functions answer edited values, but these are dropped here, so the renderer stays as it was.
 * Open states live in the static flags, outside the renderer.
 */
#include "debugger/mesh_particle_renderer_gui.h"

#include "entity/components/inspector_rows.h"
#include "scene_components/effects/rgui_mesh_particle_renderer.h"

namespace Quorvel {
namespace {

using namespace Particle;

// EnumRow passes these lists to EnumName along with the enum's numeric value, so the order of the
// names carries meaning and they are not to be sorted.
constexpr std::string_view kColorGradientTypes[] = {"life"};
constexpr std::string_view kMoveTypes[] = {"TargetDistance", "Square", "Curve"};
// The names run from Z to X, unlike the x, y, z order of the vector rows.
constexpr std::string_view kSquareMoveDirs[] = {"Z", "Y", "X"};
constexpr std::string_view kRotationTypes[] = {"TargetEuler", "Curve"};
constexpr std::string_view kScaleTypes[] = {"TargetScale", "Curve"};

// Works for the different enum types by reducing the value to its number. The text that EnumPopup
// answers is ignored, so typing in the box changes nothing.
template <class E>
void EnumRow(std::string_view label, std::span<const std::string_view> names, E value) {
  EditorGUILayout::EnumPopup(label, EnumName(names, static_cast<int>(value)));
}

// Turns a curve that may be absent into the plain pointer that CurveField takes, null standing for
// no curve. The pointer refers into the module and is meant for the immediate call only.
const AnimationCurve* Of(const Particle::Curve& curve) { return curve ? &*curve : nullptr; }

/// A module's section: nothing for a module that is not there, else its header and, while open, its rows.
template <class Module, class Draw>
void ModuleSection(const std::unique_ptr<Module>& module, SavedBool& flag, std::string_view header, Draw draw) {
  // Leaving before the header also leaves the flag alone, so a renderer without this module does
  // not disturb the open state that the others share.
  if (!module) return;
  // The header takes the old state and answers the new one, so a click that opens the section
  // shows its rows in this same pass.
  flag.value = EditorGUILayout::BeginFoldoutHeaderGroup(flag.value, header);
  if (flag.value) draw(*module);
  // Runs for a closed section too, since it resets the shared isFoldout that decides whether later
  // rows draw.
  EditorGUILayout::EndFoldoutHeaderGroup();
}

}  // namespace

// The caller must have begun a foldout section before this, because the rows draw only while one
// is open.
void RGUIRuntimeMeshParticleRendererGUI::MainModuleGUI(const RGUIMeshParticleRenderer& r) {
  EditorGUILayout::ColorField("color", r.color);
  EditorGUILayout::Vector3Field("startLocalPos", r.startLocalPos);
  EditorGUILayout::Vector3Field("startLocalEuler", r.startLocalEuler);
  EditorGUILayout::Vector3Field("startLocalScale", r.startLocalScale);
  EditorGUILayout::ToggleLeft("isLocal", r.isLocal);
  EditorGUILayout::ToggleLeft("isLoop", r.isLoop);
  EditorGUILayout::ToggleLeft("enableFollowScale", r.enableFollowScale);
  EditorGUILayout::FloatField("duration", r.duration);
  EditorGUILayout::FloatField("startTime", r.startTime);
  EditorGUILayout::FloatField("startDelay", r.startDelay);
  EditorGUILayout::ToggleLeft("enableBillBoard", r.enableBillBoard);
  EditorGUILayout::FloatField("simulationSpeed", r.simulationSpeed);
  EditorGUILayout::ToggleLeft("forceInvisiblesUpdate", r.forceInvisiblesUpdate);
  // Closes the section begun by the caller, who must not count on drawing further rows in it
  // afterwards. The module sections that follow each begin with their own header.
  EditorGUILayout::EndFoldoutHeaderGroup();
}

// Meant to follow MainModuleGUI, which has closed the main section by then. Each call pairs a
// module with its own flag; two modules given the same flag would open and close together.
void RGUIRuntimeMeshParticleRendererGUI::ModuleGUI(const RGUIMeshParticleRenderer& r) {
  const MeshParticleModules& m = r.modules;
  ModuleSection(m.vertColor, vertColorModuleIsFoldout, "vertColorModule", VertColorModuleGUI);
  ModuleSection(m.moveParticles, moveModuleIsFoldout, "MoveMoudle", MoveModuleGUI);
  ModuleSection(m.rotationParticles, rotationModuleIsFoldout, "RotationModule", RotationModuleGUI);
  ModuleSection(m.scaleParticles, scaleModuleIsFoldout, "ScaleModule", ScaleModuleGUI);
  ModuleSection(m.uvAnimation, uvAnimtionModuleIsFoldout, "UVAnimtionModule", UVAnimationModuleGUI);
  ModuleSection(m.uv0ZWAnimation, uv0zwAnimtionModuleIsFoldout, "UV0ZWAnimtionModule", UV0ZWAnimationModuleGUI);
}

void RGUIRuntimeMeshParticleRendererGUI::VertColorModuleGUI(const ColorGradient& m) {
  EditorGUILayout::ToggleLeft("enable", m.enable);
  EnumRow("type", kColorGradientTypes, m.type);
  // The gradient may be absent, in which case the row gets null, as Of does for curves.
  EditorGUILayout::GradientField("gradient", m.gradient ? &*m.gradient : nullptr);
}

// Shows the fields of all the move types whichever one is set, so a value on display is not
// necessarily one that the current type uses.
void RGUIRuntimeMeshParticleRendererGUI::MoveModuleGUI(const Move& m) {
  EditorGUILayout::ToggleLeft("enable", m.enable);
  EnumRow("type", kMoveTypes, m.type);
  EditorGUILayout::Vector3Field("moveDistance", m.moveDistance);
  EditorGUILayout::Vector3Field("moveAxesPow", m.moveAxesPow);
  // The square distance has only x and y here, so z is filled with 0 to fit the three-part row:
  // (2, 5) is passed as (2, 5, 0).
  EditorGUILayout::Vector3Field("moveSquareDistance", {m.moveSquareDistance.x, m.moveSquareDistance.y, 0});
  EnumRow("squareMoveDir", kSquareMoveDirs, m.squareMoveDir);
  EditorGUILayout::CurveField("curveX", Of(m.curveX));
  EditorGUILayout::CurveField("curveY", Of(m.curveY));
  EditorGUILayout::CurveField("curveZ", Of(m.curveZ));
  EditorGUILayout::Vector3Field("curveDisScale", m.curveDisScale);
}

// As with the move module, the target fields and the curves are listed together, independent of
// the type.
void RGUIRuntimeMeshParticleRendererGUI::RotationModuleGUI(const Rotation& m) {
  EditorGUILayout::ToggleLeft("enable", m.enable);
  EnumRow("type", kRotationTypes, m.type);
  EditorGUILayout::Vector3Field("axesVelocity", m.axesVelocity);
  EditorGUILayout::Vector3Field("axesVelocityPow", m.axesVelocityPow);
  EditorGUILayout::CurveField("curveX", Of(m.curveX));
  EditorGUILayout::CurveField("curveY", Of(m.curveY));
  EditorGUILayout::CurveField("curveZ", Of(m.curveZ));
  EditorGUILayout::Vector3Field("curveScale", m.curveScale);
}

void RGUIRuntimeMeshParticleRendererGUI::ScaleModuleGUI(const Scale& m) {
  EditorGUILayout::ToggleLeft("enable", m.enable);
  EnumRow("type", kScaleTypes, m.type);
  EditorGUILayout::Vector3Field("scaleTarget", m.scaleTarget);
  // Passed part by part to build the Vector3 that the row takes.
  EditorGUILayout::Vector3Field("scaleAxesPow", {m.scaleAxesPow.x, m.scaleAxesPow.y, m.scaleAxesPow.z});
  EditorGUILayout::Vector3Field("scaleAxesOffset", m.scaleAxesOffset);
  // The follow-curve-X switch, under the same label as the module's own.
  EditorGUILayout::ToggleLeft("enable", m.enableFollowCurveX);
  EditorGUILayout::CurveField("curveX", Of(m.curveX));
  EditorGUILayout::CurveField("curveY", Of(m.curveY));
  EditorGUILayout::CurveField("curveZ", Of(m.curveZ));
  EditorGUILayout::Vector3Field("curveScale", m.curveScale);
}

void RGUIRuntimeMeshParticleRendererGUI::UVAnimationModuleGUI(const UVAnimation& m) {
  EditorGUILayout::ToggleLeft("enable", m.enable);
  // The row labelled "type" carries the tile counts in x and y, not an enum.
  EditorGUILayout::Vector2IntField("type", m.tiles.x, m.tiles.y);
  EditorGUILayout::CurveField("lifeCurve", Of(m.lifeCurve));
  EditorGUILayout::IntField("count", m.count);
  EditorGUILayout::FloatField("cycles", m.cycles);
}

// Either curve may be missing without affecting the other's row, since Of maps each one
// separately.
void RGUIRuntimeMeshParticleRendererGUI::UV0ZWAnimationModuleGUI(const UV0ZWAnimation& m) {
  EditorGUILayout::ToggleLeft("enable", m.enable);
  EditorGUILayout::CurveField("lifeCurve", Of(m.uvZCurve));
  EditorGUILayout::CurveField("uvWCurve", Of(m.uvWCurve));
}

}  // namespace Quorvel
