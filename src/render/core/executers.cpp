/*
 * Keeps a list of registered executers and passes each pipeline phase on to them, with destruction
 * of an executer taking it off the list.
 */
#include "render/core/executers.h"

#include "platform/objects/log.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {

IExecute::~IExecute() { Executers::Instance().RemoveExectuter(*this); }

void Executers::Initialize() {
  if (!std::exchange(isInitialized_, true)) list_.Clear();
}

void Executers::AddExecuter(IExecute& executer, bool isExecuteInEditMode) {
  if (!list_.AddUnique({&executer, isExecuteInEditMode})) Log::Error("[Executers] AddExecuter，不允许重复添加Executer");
}

// Equality compares the pointer alone, so the edit-mode flag need not be known here.
void Executers::RemoveExectuter(IExecute& executer) { list_.Remove({&executer}); }

void Executers::Execute(ProcessStep processStep, PipelineContext& context) {
  // Executers that opted out miss just these two phases of an edit-mode camera; CamerRender still
  // reaches them.
  const bool editModeOnly = context.isEditModeCamera && (processStep == ProcessStep::CameraRenderBegin ||
                                                         processStep == ProcessStep::CamerRenderEnd);
  list_.ForEach([&](const ExecuterItem& item) {
    if (!editModeOnly || item.isExecuteInEditMode) item.executer->Execute(processStep, context);
  });
}

}  // namespace Quorvel
