-- The maps, by the game server's number for them. `start` is where a player arrives; `next` is where Travel leads.
-- A `classic` map is the named map's classic scene, on the walk grid of map `grid`.
return {
  { title = "Lantern Meadow", start = { x = 0, z = -7 }, next = 2, hasLighthouse = true },
  { title = "Frostglow Isle", start = { x = 0, z = -7 }, next = 1 },
  { title = "Frostglow Isle", start = { x = 0, z = -7 }, next = 1, classic = "frost", grid = 2 },
}
