-- The cut-scene at the lighthouse: the player is put into the timeline's "Hero" track and the camera into its
-- "Camera" track; a skip button and two options sit over it. At its end the player and the camera are given back.
local CutSceneWindow = require("windows/window").Define("cutscene")

local waiting -- The cut-scene that waits for its timeline to come in.

local FADE_SECONDS, FADE_DEPTH = 0.3, 100 -- each half of the fade; over the interface camera

-- Fades to black and back as the player is given back, drawn over everything by a camera of its own that sees
-- nothing itself. It is made once and kept.
local function Fade()
  local fade = CameraFadeInAndOut.Instance
  if not fade then
    local object = Engine.SceneObject("CameraFade")
    local eye = object:AddComponent(typeof(Engine.Camera))
    eye.clearFlags, eye.cullingMask = Engine.CameraClearFlags.Nothing, 0
    fade = object:AddComponent(typeof(CameraFadeInAndOut))
    fade.shader, fade.time = Engine.Shader.Find("Quorvel/CameraFade"), FADE_SECONDS
    fade:SetCameraDepth(FADE_DEPTH)
  end
  fade:TriggerFade()
end

-- `cast`: `hero`, the player's figure, which the timeline itself moves; `camera`; and `onEnd`, called once when it
-- ends, skipped or not.
function CutSceneWindow:OnOpen(cast)
  local scene = self.parts.Scene
  self.cast = cast
  self.controller = scene:GetComponent(typeof(CGController))
  waiting = self
end

function CutSceneWindow:Start()
  local cast, controller = self.cast, self.controller
  local director = controller:GetPlayableDirector()
  if not controller:AddActor(cast.hero.gameObject, "Hero") then print_error("The player could not join the cut-scene") end
  self.cameraAnimator = cast.camera.gameObject:AddComponent(typeof(Engine.Animator))
  director:SetTrackBinding("Camera", cast.camera.gameObject)
  director:ListenSignal(function(name)
    if name == "Look" then print_log("The player looks up at the lighthouse") end
  end)
  for index, choice in pairs({ [0] = "wave", [1] = "bow" }) do
    controller:SetOperaBtnCallback(index, function()
      print_log("Chose to " .. choice)
      self.parts.Wave:SetActive(false)
      self.parts.Bow:SetActive(false)
    end)
  end
  controller:SetPlayEndCallback(function() self:Finish() end)
  controller:Play()
  print_log("The cut-scene begins")
end

function CutSceneWindow:Finish()
  local cast = self.cast
  Engine.Object.Destroy(self.cameraAnimator)
  self.cast = nil
  self:Close()
  Fade()
  cast.onEnd()
  print_log("The cut-scene ended")
end

-- A cut-scene closed before its end, with its map, gives the player back all the same.
function CutSceneWindow:OnClose()
  if waiting == self then waiting = nil end
  if self.cast then self.controller:Stop() self:Finish() end
end

UpdateBeat:Add(function()
  local window = waiting
  local director = window and window.controller:GetPlayableDirector()
  if director and director.playableAsset then
    waiting = nil
    window:Start()
  end
end)

return CutSceneWindow
