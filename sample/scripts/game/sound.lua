-- Plays the files of content/audios. A game for mini-game hosts would choose that host's player here.
-- The sound items of the package (package/stage/*.asset.json) play through the older framework's player instead, from
-- a place in the world; each item keeps its own limits, and we run what it plays until it ends.
local Sound = {}

local MUSIC_SHARE = 0.5

local Player = WebGLWebAudio
local music

function Sound.Play(name)
  Player.PlayAudioClip("audios/" .. name, false, nil)
end

function Sound.PlayMusic(name)
  if name == music then return end
  music = name
  Player.PlayBgm("audios/" .. name)
end

function Sound.SetVolume(volume)
  Player.SetVolume(volume * MUSIC_SHARE, true)
  Player.SetVolume(volume, false)
end

local items, sounding, pool = {}, {}, nil

-- Whether the item agreed to play: it refuses while its limits are reached.
function Sound.PlayAt(name, position)
  items[name] = items[name] or Engine.Resources.Load("stage/" .. name, typeof(Velmora.AudioItem))
  if not pool then
    local root = Engine.SceneObject("Sound items").transform
    root:SetParent(Engine.SceneObject.Find("GameRoot").transform, false)
    pool = Velmora.AudioSourcePool(root, root)
  end
  local sound = items[name]:Play(pool)
  sound:SetPosition(position)
  sound:Play()
  if not sound.IsPlaying then return false end
  sounding[#sounding + 1] = sound
  return true
end

-- Each fades in, and out when something stops it, by the time that passes; once it has ended it gives its source back.
local function Update()
  if #sounding == 0 then return end
  for i = #sounding, 1, -1 do
    local sound = sounding[i]
    if sound.IsPlaying then
      sound:Update()
    else
      sound:FinshAudio()
      table.remove(sounding, i)
    end
  end
  if #sounding == 0 then print_log("The sound items have died away") end
end

UpdateBeat:Add(Update)

return Sound
