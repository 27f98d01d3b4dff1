/*
 * Chooses and applies the materials that wheel parts and pins show. resting() picks a look from
 * the saved wheel selection, and setLook() puts that look's shared material on a renderer.
 * giveOwnColour() builds a new material for one object instead, so its colour does not spread to
 * others. setTexture() edits the material in place, so an object should have its own before it is
 * called.
 */
#include "game/play/PartLooks.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/core/WheelTemplates.h"
#include "game/meta/PinMeshHandler.h"
#include "game/play/ColourMarks.h"

#include <array>

namespace PartLooks {

namespace {

std::shared_ptr<pw::Material> make(glm::vec4 colour) {
    auto m = pw::Material::create("Standard");
    m->setColor(colour);
    return m;
}

}  // namespace

int selectedWheelLook() {
    return SavedState::get(Keys::CurrentSelectedWheelNumber);
}

bool skullLookSelected() {
    return selectedWheelLook() >= kFirstSkullLook;
}

std::shared_ptr<pw::Material> shared(Look look) {
    if (const DataManager* dm = DataManager::Instance.get()) {
        const std::shared_ptr<pw::Material>* fromLook[] = {
            &dm->WheelPartMaterial, &dm->WheelPartHitMaterial, &dm->WheelPartHitEffectMaterial,
            &dm->SkullTextureNormal, &dm->SkullTextureDisabled};
        // A slot the DataManager has left empty also falls through to the plain colours.
        if (*fromLook[size_t(look)]) return *fromLook[size_t(look)];
    }
    // Without the run's DataManager (a scene started on its own), plain colours stand in.
    static const std::array<std::shared_ptr<pw::Material>, 5> materials{
        make({0.93f, 0.93f, 0.95f, 1}),  // Normal
        make({0.45f, 0.47f, 0.55f, 1}),  // Hit
        make({1.00f, 0.95f, 0.55f, 1}),  // Flash
        make({0.85f, 0.85f, 0.80f, 1}),  // SkullNormal
        make({0.30f, 0.28f, 0.30f, 1}),  // SkullDisabled
    };
    return materials[size_t(look)];
}

Look resting(bool holdsPin) {
    const bool skull = skullLookSelected();
    if (holdsPin) return skull ? Look::SkullDisabled : Look::Hit;
    return skull ? Look::SkullNormal : Look::Normal;
}

void setLook(pw::GameObject& object, Look look) {
    if (auto* r = object.getComponent<pw::MeshRenderer>()) r->setMaterial(shared(look));
}

void giveOwnColour(pw::GameObject& object, glm::vec4 colour, std::shared_ptr<pw::Texture> texture) {
    auto* r = object.getComponent<pw::MeshRenderer>();
    if (!r) return;
    auto m = pw::Material::create("Standard");
    m->setColor(colour);
    m->setFloat("_Metallic", 0);
    m->setFloat("_Metallic/_Smoothness", 0);
    // The former texture is not carried over; without an argument the new material has none set.
    if (texture) m->setTexture(std::move(texture));
    r->setMaterial(std::move(m));
    ColourMarks::arm(object);
}

void paintPin(pw::GameObject& pin, glm::vec4 colour) {
    if (pin.transform().childCount() < 2) return;
    pw::GameObject& tail = pin.transform().child(0)->gameObject();
    pw::GameObject& head = pin.transform().child(1)->gameObject();
    // Colour comes before texture, because giveOwnColour() replaces the material and a texture set
    // earlier would go with the old one.
    giveOwnColour(tail, colour);
    giveOwnColour(head, colour);
    if (const auto* look = pin.getComponent<PinMeshHandler>()) {
        setTexture(tail, look->_Disabledpintail);
        setTexture(head, look->_DisablePinHead);
    }
}

glm::vec4 colourOf(const pw::GameObject& object) {
    auto* r = object.getComponent<pw::MeshRenderer>();
    return r ? r->color() : glm::vec4(1);
}

void setTexture(pw::GameObject& object, std::shared_ptr<pw::Texture> texture) {
    auto* r = object.getComponent<pw::MeshRenderer>();
    if (r && r->material()) r->material()->setTexture(std::move(texture));
}

std::shared_ptr<pw::Material> materialOf(const pw::GameObject& object) {
    auto* r = object.getComponent<pw::MeshRenderer>();
    return r ? r->material() : nullptr;
}

bool sameColour(glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = a - b;
    // Alpha counts too. The limit is a distance of 0.00001, so a single 8-bit step in one channel
    // (1/255, squared about 0.000015) already makes two colours differ.
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace PartLooks
