#pragma once
// "Collectionscene": the painting collection. The balances and "Back" on
// top, then the six paintings in two columns, each a 3 × 3 grid of its parts
// over its collect button (Collectionhandler).
namespace pw {
class World;
}

void buildCollectionScene(pw::World& world);
