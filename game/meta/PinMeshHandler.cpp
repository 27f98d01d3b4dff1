/*
 * Turns a pin look's number into meshes, a head colour and a head position on a 3D pin. Catalogue
 * supplies the mesh ids and the head's placement, and AssignPinMesh applies them to the two
 * renderers. It can be called again for another look, because it first removes the mirrored head
 * that an earlier call may have added. describe reports the result as JSON.
 */
#include "game/meta/PinMeshHandler.h"

#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Assets.h"
#include "game/core/GameLevelState.h"
#include "game/core/Keys.h"
#include "game/core/Names.h"
#include "game/core/SavedState.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"
#include "game/meta/assetgen/PinDesign.h"

#include <nlohmann/json.hpp>

void PinMeshHandler::awake() {
    AssignPinMesh(SavedState::get(Keys::CurrentSelectedPinNumber) - 1);
}

void PinMeshHandler::useCatalogueTextures() {
    // Emptied first so that a second call replaces the tail textures instead of adding to them.
    pinTail.clear();
    for (int i = 0; i < Catalogue::kPinTailTextureCount; ++i)
        pinTail.push_back(pw::Assets::texture(Catalogue::PinTailTexturePath(i)));
    PinTailtextureId = 0;
    NormalPinHead = pw::Assets::texture(Catalogue::kPinHeadNormalTexture);
    _DisablePinHead = pw::Assets::texture(Catalogue::kPinHeadDisabledTexture);
    _Disabledpintail = pw::Assets::texture(Catalogue::kPinTailDisabledTexture);
}

void PinMeshHandler::AssignPinMesh(int pinid) {
    pw::World& world = pw::World::current();
    // This comes before the look is checked, so an unknown pinid still loses its mirrored head but
    // keeps its meshes.
    if (pw::GameObject* old = TempObj.get()) world.destroy(*old);
    TempObj.reset();

    const auto ids = Catalogue::LookUpMeshIds(currentPinHeadTailCombinations(), pinid);
    if (!ids) return;
    CurrentSelectedMeshIds = *ids;
    // The tail comes first, as in the table: in the default list pinid 11 is "3-12", tail 3 and
    // head 12.
    const float tailId = CurrentSelectedMeshIds[0], headId = CurrentSelectedMeshIds[1];
    pw::MeshRenderer* head = _PinHeadMeshFilter.get();
    pw::MeshRenderer* tail = _PintailMeshFilter.get();
    if (head) head->setMesh(pw::Assets::mesh(Catalogue::PinHeadMeshPath(headId)));
    if (tail) tail->setMesh(pw::Assets::mesh(Catalogue::PinTailMeshPath(tailId)));

    // With no wheel properties, a level that has colours, or an index outside pinTail, the tail's
    // material keeps the texture it had.
    if (GameLevelState::wheelProprties && GameLevelState::wheelProprties->Colours.empty() && tail &&
        tail->material() && PinTailtextureId >= 0 && size_t(PinTailtextureId) < pinTail.size())
        tail->material()->setTexture(pinTail[size_t(PinTailtextureId)]);
    // The head wears its look's colour, as its picture in the shop and on the
    // contact sheet does (a coloured pin is tinted over it later).
    if (head && head->material()) head->material()->setColor(art::headColour(int(headId)));

    const bool inMainMenu = world.activeSceneName() == kMainMenuSceneName;
    const Catalogue::HeadPlacement place =
        Catalogue::PlaceHead(headId, world.find("Animatedpin(Clone)") != nullptr, inMainMenu);
    if (!place.placed || !head) return;
    pw::Transform& headTransform = head->transform();
    if (!place.localEulerAngles) {
        // The placement is in mesh units: a head 2 units up on a pin with a LookUnit of 0.5 sits
        // at 1.
        headTransform.setLocalPosition(place.localPosition * LookUnit);
        return;
    }
    // A placement with angles only turns the head; its position stays as the scene set it.
    headTransform.setLocalEulerAngles(*place.localEulerAngles);
    if (!place.mirroredHead) return;
    pw::GameObject& copy = world.instantiate(head->gameObject(), &transform());
    // The copy takes the head's local position and scale, so the two differ only in their angles.
    copy.transform().setLocalPosition(headTransform.localPosition());
    copy.transform().setLocalScale(headTransform.localScale());
    copy.transform().setLocalEulerAngles(Catalogue::kMirroredHeadAngles);
    // Kept so that the next AssignPinMesh can destroy this copy; otherwise mirrored heads would
    // pile up.
    TempObj = copy;
}

void PinMeshHandler::describe(nlohmann::json& out) const {
    out["meshIds"] = CurrentSelectedMeshIds;
    if (const pw::MeshRenderer* head = _PinHeadMeshFilter.get()) {
        if (head->mesh()) out["headMesh"] = head->mesh()->name();
        const glm::vec4 c = head->color();
        out["headColor"] = {c.r, c.g, c.b, c.a};
    }
    if (const pw::MeshRenderer* tail = _PintailMeshFilter.get(); tail && tail->mesh())
        out["tailMesh"] = tail->mesh()->name();
}
