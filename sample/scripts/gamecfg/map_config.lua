-- The maps, by the game server's number for them. `start` is where a player arrives; `next` is where Travel leads;
-- `villager`, on a map that has one, is where the villager stands. A `classic` map is the named map's classic scene,
-- on the walk grid of map `grid`.
return {
  -- The villager stands up the trail from the campfire, whose flames would hide it from the camera that looks at it.
  { title = "Lantern Meadow", start = { x = 0, z = -7 }, villager = { x = -4.5, z = 3 }, next = 2,
    hasLighthouse = true },
  { title = "Frostglow Isle", start = { x = 0, z = -7 }, villager = { x = -3, z = -2 }, next = 1 },
  { title = "Frostglow Isle", start = { x = 0, z = -7 }, villager = { x = -3, z = -2 }, next = 1, classic = "frost",
    grid = 2 },
}
