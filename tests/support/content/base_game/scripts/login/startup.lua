-- Runs the test's script, main.lua, and quits with its outcome.
require "test"

function GameUpdate() end

function RsceneEngine_GetSceneName(sceneId)
  return "scene" .. sceneId
end

function ScriptUtil_InvokeFun_Param_Number_Object(callbackId, id, object)
  Test.callbacks[callbackId](id, object)
end

GameRoot.Instance:DestoryLoaderView()
Engine.SceneObject.Find("GameRoot/UILayer/Loading"):SetActive(false)
Test.Run(require "main")
