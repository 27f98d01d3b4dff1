// DataManager.AssignWheelTextures: the selected wheel look's textures go
// into the shared wheel materials. The choice of paths is the catalogue's
// (game/meta/Catalogue.h); a texture that cannot be loaded leaves that
// material without a texture, logged once by Assets.

#include "engine/object/World.h"
#include "game/core/DataManager.h"
#include "game/core/GameLevelState.h"
#include "game/meta/WheelMaterials.h"

void DataManager::AssignWheelTextures(int id) {
    const WheelProprties* loaded =
        GameLevelState::wheelProprties ? &*GameLevelState::wheelProprties : nullptr;
    const std::string& scene = pw::World::exists() ? pw::World::current().activeSceneName() : std::string();
    WheelMaterials::Apply(*this, Catalogue::ChooseWheelTextures(id, scene, loaded));
}
