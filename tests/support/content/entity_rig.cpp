/*
 * Runs the entity runtime on a small scene of its own and turns inline JSON into live nodes. The
 * constructor hooks the runtime's steps into three places of the player loop, so running frames
 * drives it. Each template is packed into the blob writer, read back through the string pool and
 * the blob index, and then looked up in the prefab pools as a packed one would be. A restart
 * replaces both the scene and the writer.
 */
#include "tests/support/content/entity_rig.h"

#include "app/entity_services.h"
#include "app/orders/stored_type_list.h"
#include "entity/data/rgui_datas.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/loop/player_loop.h"
#include "tools/pack/context.h"
#include "tools/pack/entity/blob_writer.h"
#include "tools/pack/entity/entity_steps.h"
#include "tools/pack/entity/window_reader.h"

namespace Quorvel {
namespace {

void Check(const Result<>& result) {
  if (!result) throw std::runtime_error(result.Error());
}

}  // namespace

EntityRig::EntityRig() {
  RegisterStoredTypes();
  StartRuntime();
  // All three hooks have `this` as owner, and the destructor removes them phase by phase. A hook
  // in a further phase needs its own removal there.
  PlayerLoop::On(Phase::PostUpdate).Add([this] { Update(); }, this);
  PlayerLoop::On(Phase::PostLateUpdate).Add(RGUIEngine::LateUpdate, this);
  PlayerLoop::On(Phase::PostLateUpdate).Add(RGUIEngine::OnGameLateUpdateEnd, this);
}

// The hooks go before the runtime stops, so no frame can step it afterwards.
EntityRig::~EntityRig() {
  PlayerLoop::On(Phase::PostUpdate).RemoveOwner(this);
  PlayerLoop::On(Phase::PostLateUpdate).RemoveOwner(this);
  StopRuntime();
  // Leaves the runtime off, as other tests expect to find it.
  RGUIEngine::Initialize(false, {});
  RGUIEngine::OnGameStop();
  RGUIEngine::SetIsOpenDebug(false);
  WebGLLogs::OnGameStop();
}

void EntityRig::StartRuntime() {
  gameRoot_ = New<SceneObject>("GameRoot");
  // "UILayer" has to stay first in this list, since `uiLayer_` is taken as the root's first child.
  for (const char* name : {"UILayer", "SceneObjLayer", "EffectLayer", "LoaderLayer"}) {
    New<SceneObject>(name)->GetTransform().SetParent(&gameRoot_->GetTransform());
  }
  uiLayer_ = gameRoot_->GetTransform().FirstChild();
  blob_ = std::make_unique<EntityBlobWriter>();
  RGUIEngine::Initialize(true, EntityServices());
}

void EntityRig::StopRuntime() {
  DestroyImmediate(gameRoot_);
  RGUIEngine::OnGameStop();
}

void EntityRig::Restart() {
  StopRuntime();
  StartRuntime();
}

void EntityRig::Update() const {
  if (keepsFrameTime) SRPTime::Update();
  RGUIEngine::OnGameUpdateStart();
  RGUIEngine::UpdateLoad();
  RGUIEngine::Update();
  RGUIEngine::OnGameUpdateEnd();
}

// The counter is raised before use, so the names run "template1", "template2" and so on. `Restart`
// does not reset it, so no name comes twice from one rig.
SceneObject& EntityRig::AddTemplate(std::string_view json) {
  const std::string name = fmt::format("template{}", ++templateCount_);
  Pack::Context context({});
  Check(blob_->AddTree(kBundle, name, Pack::ReadWindow(context, Pack::JsonNode::Parse(json, name), name)));

  StringTableWriter strings;
  // The row refers to the bundle's name by what `strings.Add` returns. The name must therefore be
  // added before the table is written, and the table is read before the index that refers to it.
  const Pack::EntityIndexRow row{"inline", "", {strings.Add(kBundle)}};
  StringPool::ReadDataInBuffer(strings.Write());
  Check(RGUIDatas::ReadDataInBuffer(Pack::WriteEntityIndex({&row, 1}, blob_->Finish())));
  return *Ref(RGUIPrefabPools::TryGetPrefabIdentifier(kBundle, name, LoadPriority::LogicSync, false));
}

RGUINode& EntityRig::Build(std::string_view json, Transform* parent) {
  return *Ref(RGUIGameObjects::InstantiateNode(&AddTemplate(json), parent));
}

// Throws when the path leads nowhere, so a mistyped path ends the test with both names instead of
// handing out a null node.
RGUINode& EntityRig::At(const RGUINode& root, std::string_view path) {
  RGUINode* found = root.FindChildNodeByPath(path);
  if (!found) throw std::runtime_error(fmt::format("\"{}\" has no node \"{}\"", root.Name(), path));
  return *found;
}

void EntityRig::FillPools() {
  while (RGUIGameObjectPool::WaitCreateGoCount() > 0) RGUIGameObjectPool::Update();
}

// Works without running frames. Both counts must be zero at the end of the same round, as a node
// that is released may only then put its objects in line for the pool. The limit on rounds turns
// an endless wait into a failure.
void EntityRig::Drain() {
  constexpr int kMostRounds = 100'000;
  for (int round = 0; round < kMostRounds; ++round) {
    RGUINodeTree::UpdateDestroyNodes();
    RGUINodeTree::Update();
    RGUIGameObjectPool::Update();
    ObjectTable::Collect();
    if (RGUINodeTree::WaitReleaseNodeCount() + RGUIGameObjectPool::WaitBackPoolGoCount() == 0) return;
  }
  throw std::runtime_error("Some objects never get back into the pool");
}

}  // namespace Quorvel
