-- Plays the files of content/audios. A game for mini-game hosts would choose that host's player here.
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

return Sound
