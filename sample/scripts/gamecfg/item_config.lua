-- What the bag's items are made up from. A kind is also a sprite of uis/items_atlas.
return {
  count = 10000,
  kinds = { "sword", "potion", "shield", "gem", "scroll", "apple", "ring", "key" },
  origins = { "Meadow", "Ancient", "Moonlit", "Sailor's", "Frosted", "Lucky", "Ember", "Royal", "Wandering" },
  rarities = {
    { name = "Common", color = "#E8EEF8" },
    { name = "Fine", color = "#7FDB8A" },
    { name = "Epic", color = "#BFA3FF" },
    { name = "Rare", color = "#6FBBFF" },
    { name = "Legendary", color = "#F2B35B" },
  },
}
