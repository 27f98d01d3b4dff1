/*
 * Runs a small physics demo in which pins fly at a turning disc and stick in its edge. DemoThrower
 * launches copies of a pin template on a timer or at a button press; on its first contact a
 * DemoPin drops its body, becomes a child of the disc and reports back, which raises the counter
 * and plays a sound. That parenting is also the record of which pins the disc holds, and the
 * thrower reads it to retire the oldest one. The builders at the top make the objects, and
 * buildDemoScene joins them through the thrower's fields.
 */
#include "game/scenes/DemoScene.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;

namespace {

// Shared by the mesh, the collider and the offset of the painted face, so the three stay in step.
constexpr float kDiscThickness = 0.35f;
constexpr glm::vec4 kBackground{0.04f, 0.07f, 0.2f, 1};
constexpr glm::vec4 kButtonColour{0.97f, 0.56f, 0.18f, 1};
constexpr glm::vec4 kInk{0.1f, 0.08f, 0.16f, 1};
constexpr glm::vec4 kDiscEdge{0.08f, 0.4f, 0.46f, 1};

/// The disc's face: twelve curved vanes in two colours around a gold hub,
/// inside a teal rim, so that its turning is plain to see.
std::shared_ptr<pw::Texture> discTexture() {
    constexpr int kSize = 256;
    const glm::vec3 vaneA{0.93f, 0.36f, 0.27f}, vaneB{0.98f, 0.91f, 0.76f};
    const glm::vec3 hub{0.99f, 0.76f, 0.2f}, rim{0.1f, 0.52f, 0.58f}, line{0.25f, 0.12f, 0.14f};
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples the centre of each pixel and maps it to -1 to 1, so x = 0 gives about
            // -0.996. The rim reaches r = 1, and the corners beyond it take the rim's colour too.
            const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / float(kSize) * 2.f - 1.f;
            const float r = glm::length(p);
            glm::vec3 c;
            if (r < 0.16f) {
                c = hub;
            } else if (r < 0.19f || (r > 0.86f && r < 0.89f)) {
                c = line;
            } else if (r > 0.89f) {
                c = rim;
            } else {
                // Vanes sweep round as they reach out, like a pinwheel's.
                const float turns = (std::atan2(p.y, p.x) / (2.f * float(M_PI)) + r * 0.35f) * 12.f;
                // Each vane spans 30 degrees, and the r term shifts it by 0.67 * 0.35 * 12, about
                // 2.8 vanes, between hub and rim. Where atan2 jumps from pi to -pi, turns changes
                // by 12, an even number, so no seam shows. Testing for 0 also suits negative
                // values, as -3 % 2 is -1 and still counts as odd.
                c = (int(std::floor(turns)) % 2 == 0) ? vaneA : vaneB;
            }
            // Rows follow each other with four bytes per pixel: pixel (3, 1) starts at (256 + 3) *
            // 4 = 1036.
            uint8_t* o = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
            for (int i = 0; i < 3; ++i) o[i] = uint8_t(std::lround(c[i] * 255.f));
            o[3] = 255;
        }
    return pw::Texture::fromPixels(kSize, kSize, rgba.data());
}

// Each call makes a separate material, so giving the face its texture does not touch the disc's
// edge.
std::shared_ptr<pw::Material> litMaterial(glm::vec4 colour, float smoothness = 0.5f) {
    auto m = pw::Material::create("Standard");
    m->setColor(colour);
    m->setFloat("_Metallic", 0.1f);
    m->setFloat("_Metallic/_Smoothness", smoothness);
    return m;
}

void buildCameraAndLight(World& world) {
    GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 7.8f, -7.4f});
    // The position has to be set first, because the direction towards the origin is worked out
    // from it.
    camera.transform().lookAt({0, 0, 0});
    auto& cam = camera.addComponent<pw::Camera>();
    cam.fieldOfView = 50;
    cam.clearColor = kBackground;

    GameObject& sun = world.createObject("Sun");
    // The sun is left at the origin, so the target point acts as its direction: mostly down,
    // leaning a little to +x and +z.
    sun.transform().lookAt({0.35f, -1, 0.45f});
    sun.addComponent<pw::DirectionalLight>().color = {0.9f, 0.87f, 0.8f};
}

GameObject& buildDisc(World& world) {
    GameObject& disc = world.createObject("Disc");
    // The cylinder's axis is z; standing it on end turns its front to the sky.
    disc.transform().setLocalEulerAngles({90, 0, 0});
    disc.addComponent<pw::MeshRenderer>(
        pw::Mesh::create(pw::Mesh::cylinder(kDemoDiscRadius, kDiscThickness, 64), "DemoDisc"),
        litMaterial(kDiscEdge, 0.4f));
    // The hull uses 32 segments against the mesh's 64, which means fewer points for the physics at
    // the same radius and thickness.
    disc.addComponent<pw::ConvexMeshCollider>(
        pw::Mesh::cylinder(kDemoDiscRadius, kDiscThickness, 32).positions);
    disc.addComponent<DemoSpinner>();

    // The painted face lies just over the front, so the edge stays one colour.
    GameObject& face = world.createObject("Face", &disc.transform());
    // After the quarter turn local -z points up, so this is the top: -0.175 - 0.004 = -0.179. The
    // small gap keeps the two surfaces from flickering through each other.
    face.transform().setLocalPosition({0, 0, -kDiscThickness * 0.5f - 0.004f});
    auto paint = litMaterial(glm::vec4(1), 0.6f);
    paint->setTexture(discTexture());
    face.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::disc(kDemoDiscRadius, 64), "DemoDiscFace"),
                                        paint);
    return disc;
}

/// A pin pointing along +z: a thin shaft with its tip in front and a red
/// head behind. The body waits for its impulse (Throw).
GameObject& buildPinTemplate(World& world) {
    constexpr glm::vec3 kShaft{0.07f, 0.07f, kDemoPinLength};
    GameObject& pin = world.createTemplate("Pin");
    pin.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::box(kShaft), "DemoPinShaft"),
                                       litMaterial({0.92f, 0.94f, 0.97f, 1}, 0.8f));
    pin.addComponent<pw::BoxCollider>(kShaft);
    auto& body = pin.addComponent<pw::RigidBody>();
    // Without gravity, and with its rotation frozen below, the pin flies level and keeps pointing
    // along +z until it strikes. Continuous collision keeps a fast pin from passing through its
    // target between two steps.
    body.useGravity = false;
    body.continuousCollision = true;
    body.freezeAllRotation();
    pin.addComponent<DemoPin>();

    GameObject& head = world.createObject("Head", &pin.transform());
    // Centred on the rear end of the shaft. The head has no collider, so only the shaft can make
    // contact.
    head.transform().setLocalPosition({0, 0, -kShaft.z * 0.5f});
    head.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::box(glm::vec3(0.2f)), "DemoPinHead"),
                                        litMaterial({0.86f, 0.16f, 0.2f, 1}, 0.7f));
    return pin;
}


ui::Text& label(GameObject& g, const std::string& value, float fontSize, glm::vec4 colour) {
    auto& t = g.addComponent<ui::Text>();
    t.setText(value);
    t.fontSize = fontSize;
    t.setColor(colour);
    return t;
}

}  // namespace

void DemoSpinner::update() {
    // Turns about the world's vertical, since the disc's own y axis was tipped over when it was
    // stood on end. Scaling by the frame time keeps the speed the same at any frame rate.
    transform().rotate({0, degreesPerSecond * pw::Time::deltaTime(), 0}, pw::Space::World);
}

void DemoPin::update() {
    // One that found nothing to strike is let go once it has left the view.
    if (!stuck && glm::length(transform().position()) > 12) World::current().destroy(gameObject());
}

void DemoPin::onContact(const pw::Contact&) {
    // A contact can be reported more than once; the flag lets only the first one count. The
    // contact itself is not examined, so touching a pin already in the disc fastens this one as
    // well.
    if (stuck) return;
    stuck = true;
    // Gone at once, so no later step of this frame moves the pin on.
    if (auto* body = getComponent<pw::RigidBody>()) World::current().destroyImmediate(*body);
    DemoThrower* owner = thrower.get();
    if (!owner) return;
    // Keeps the world pose, so the pin stays where it struck and from then on turns with the disc.
    // A pin without a thrower has already returned: it stays put, uncounted.
    if (GameObject* disc = owner->disc.get()) transform().setParent(&disc->transform(), true);
    owner->PinStuck();
}

void DemoPin::describe(nlohmann::json& out) const {
    out["stuck"] = stuck;
}

void DemoThrower::start() {
    // The first throw comes after half a second, the following ones every throwPeriod.
    invokeRepeating(&DemoThrower::Throw, 0.5f, throwPeriod);
}

void DemoThrower::update() {
    if (World::current().input().keyPressed(pw::Key::Digit2))
        if (ui::Button* b = button.get()) b->setInteractable(!b->interactable());
}

void DemoThrower::Throw() {
    const GameObject* source = pinTemplate.get();
    if (!source) return;
    // The place a full ring's next pin would strike is the oldest pin's.
    if (const std::vector<DemoPin*> ring = pinsOnDisc(); int(ring.size()) >= maxPinsOnDisc)
        World::current().destroyImmediate(ring.front()->gameObject());
    GameObject& pin = World::current().instantiate(*source, launchPoint, glm::quat(1, 0, 0, 0));
    // Set before the pin can strike anything, as onContact needs it to find the disc and the
    // counter.
    if (auto* p = pin.getComponent<DemoPin>()) p->thrower = this;
    if (auto* body = pin.getComponent<pw::RigidBody>())
        body->addForce({0, 0, launchSpeed * body->mass}, pw::ForceMode::Impulse);
}

// Relies on newly parented pins coming last among the children, which puts the oldest at the front
// for Throw. Without a disc the list is empty, so nothing is retired.
std::vector<DemoPin*> DemoThrower::pinsOnDisc() const {
    const GameObject* d = disc.get();
    return d ? d->getComponentsInChildren<DemoPin>() : std::vector<DemoPin*>{};
}

void DemoThrower::OnThrowPressed(GameObject&) {
    // An extra throw beside the timed ones; the timer's schedule is not changed.
    Throw();
}

void DemoThrower::PinStuck() {
    // Counts every pin that ever stuck, so it does not fall when Throw retires one.
    ++pinsStuck;
    if (ui::Text* t = counter.get()) t->setText(fmt::format("Pins: {}", pinsStuck));
    if (!hitClip.empty()) pw::audio().play(hitClip);
}

void DemoThrower::describe(nlohmann::json& out) const {
    out["pinsStuck"] = pinsStuck;
}

void buildDemoScene(World& world) {
    buildCameraAndLight(world);
    GameObject& disc = buildDisc(world);
    GameObject& pin = buildPinTemplate(world);

    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    GameObject& counter = ui::createElement(world, "Counter", canvas, {0.5f, 1}, {0, -120}, {560, 110});
    ui::Text& counterText = label(counter, "Pins: 0", 72, glm::vec4(1));

    GameObject& throwButton = ui::createElement(world, "Throw", canvas, {0.5f, 0}, {0, 130}, {320, 116});
    throwButton.addComponent<ui::Image>().setColor(kButtonColour);
    auto& button = throwButton.addComponent<ui::Button>();
    GameObject& buttonLabel = world.createObject("Label", &throwButton.transform());
    buttonLabel.addComponent<ui::RectTransform>().stretch();
    label(buttonLabel, "Throw", 56, kInk);

    GameObject& demo = world.createObject("Demo");
    auto& thrower = demo.addComponent<DemoThrower>();
    thrower.disc = &disc;
    thrower.pinTemplate = &pin;
    thrower.counter = &counterText;
    thrower.button = &button;
    // At x = 0 and the height of the disc's centre, so each pin meets the edge at the same point
    // in the world; the disc's turning spreads them out. At 90 degrees per second, throws half a
    // second apart land 45 degrees from each other.
    thrower.launchPoint = {0, 0, -5.2f};
    // The art generator's knock; a missing file is logged once and stays silent.
    thrower.hitClip = pw::Assets::fileFor("Sounds/Clip2", ".wav");
    button.addTarget(thrower, &DemoThrower::OnThrowPressed);
}
