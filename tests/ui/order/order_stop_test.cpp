#include "tests/support/engine_test.h"
#include "ui/order/rgui_override_order.h"
#include "ui/order/ui_override_order.h"
#include "velmora/core/scheduler.h"

namespace Quorvel {
namespace {

using OrderGroupsStop = EngineTest;

// The scripts may clear the scheduler, the managers' frame listeners with it, before a restart stops them.
TEST_F(OrderGroupsStop, SurvivesTheSchedulerBeingCleared) {
  OverrideOrderGroupMgr::Instance().OnGameStartup();
  RGUIOverrideOrderGroupMgr::Instance().Initialize();
  Velmora::Scheduler::Clear();
  EXPECT_NO_THROW(OverrideOrderGroupMgr::Instance().OnGameStop());
  EXPECT_NO_THROW(RGUIOverrideOrderGroupMgr::Instance().OnGameStop());
  EXPECT_NO_THROW(OverrideOrderGroupMgr::Instance().OnGameStop()) << "no handle is held any more";
}

}  // namespace
}  // namespace Quorvel
