#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// UtilEngine, Engine.WebForm, ReportMgr, MD5, MD52 and StringUtil.
void BindUtilities(Engine::ScriptModule& globals);

}  // namespace Quorvel
