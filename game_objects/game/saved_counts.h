#pragma once
// The counts (and grades) of a save, brought inside what their owners can hold before anything is
// built from them.
//
// A save is the player's, but a damaged or hand-edited one can hold any 32-bit number in any count,
// and the start rebuilds one model per counted item: a mill holding a million packages would take
// minutes and gigabytes to start, a negative count would turn into nonsense further on, and the
// sum of two counts near the top of the range overflows. Master data says what each facility holds
// at its grade, so the counts are judged once, right after the store is loaded and master data is
// known, and every owner can rely on them from then on.
namespace Store {
class PermanentStore;
}

namespace GameObjects {

// Brings the grades of `store` that index a table (the player's, the mill's, the factories', the
// shop's) inside it, then every count inside 0 and what its owner can hold: a facility's stock inside
// its grade's capacities (with the units in processing leaving room in the distribution area, where
// they end up), the helpers' loads inside what each carries, the stage's sales inside its goal, the
// backpack's capacity inside its grade's, contributions inside the largest amount any step asks for,
// and each decorated pizza's pieces inside what its stage places. Warns once for each field it
// changes, naming it; leaves everything else as it was.
// @warning master data must be loaded and `store.stageIndex` must name a stage.
void ClampSavedCounts(Store::PermanentStore& store);

}  // namespace GameObjects
