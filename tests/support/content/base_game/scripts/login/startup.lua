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
-- The loading screen has no node, so SetActive would leave it showing while the entity runtime is on.
Engine.SceneObject.Find("GameRoot/UILayer/Loading"):GetComponent(typeof(Engine.Canvas)).enabled = false
Test.Run(require "main")
