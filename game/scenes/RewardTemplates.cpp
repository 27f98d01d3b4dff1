#include "game/scenes/RewardTemplates.h"

#include "engine/render/Animator.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/PaintRewardhandler.h"
#include "game/meta/RewardTextHandler.h"
#include "game/meta/TreasureBoxAnimator.h"
#include "game/meta/TreasureItemHandler.h"
#include "game/play/Knifeanimation.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/AutoRotation.h"
#include "game/screens/DestroyAfterDelay.h"
#include "game/screens/FixedRotation.h"

#include <cmath>
#include <numbers>
#include <string>

namespace playscene {

namespace {

/// The box's units in the scene (see the header).
constexpr float kBoxUnit = 0.25f;
/// The box's pictures, in scene units.
constexpr float kBoxPicture = 0.36f;
/// One part of the painting, in the item's units.
constexpr float kPaintingPart = 0.45f;
/// Where the fireworks go off: around the item shown over the risen box.
const std::array<glm::vec3, 3> kFireWorks{glm::vec3(-0.7f, 0.3f, 1.2f), glm::vec3(0.7f, 0.3f, 1.2f),
                                          glm::vec3(0, 0.3f, 2.0f)};

pw::SpriteRenderer& sprite(pw::GameObject& g, const std::string& texture, float size) {
    auto& s = g.addComponent<pw::SpriteRenderer>();
    s.texture = pw::Assets::texture(texture);
    s.size = {size, size};
    return s;
}

/// The box opening: the closed picture shrinks away as the open one pops up.
pw::AnimationClip lidOpening() {
    pw::AnimationClip clip;
    clip.name = "TreasureOpen";
    pw::AnimationCurve closed;
    closed.path = "Closed";
    closed.property = pw::AnimationCurve::Property::Scale;
    closed.keys = {{0.f, glm::vec3(1)}, {0.15f, glm::vec3(1.1f)}, {0.2f, glm::vec3(0)}};
    pw::AnimationCurve open;
    open.path = "Open";
    open.property = pw::AnimationCurve::Property::Scale;
    open.keys = {{0.f, glm::vec3(0)}, {0.2f, glm::vec3(0)}, {0.32f, glm::vec3(1.15f)}, {0.4f, glm::vec3(1)}};
    clip.curves = {closed, open};
    return clip;
}

pw::GameObject& treasureBox(pw::World& world) {
    // It faces the camera (its pictures face −z; turned, that is up) and keeps
    // doing so while the wheel under it turns.
    pw::GameObject& box = world.createTemplate("TreasureBox");
    box.transform().setLocalEulerAngles({90, 0, 0});
    box.addComponent<FixedRotation>();
    auto& animator = box.addComponent<pw::Animator>();
    animator.addClip("TreasureOpen", lidOpening());
    animator.setEnabled(false);  // the reward draw starts it
    box.addComponent<TreasureBoxAnimator>().setEnabled(false);  // the camera's approach starts it
    for (const char* picture : {"Closed", "Open"}) {
        pw::GameObject& side = world.createObject(picture, &box.transform());
        // A little behind what comes out of it.
        side.transform().setLocalPosition({0, 0, 0.05f});
        sprite(side, std::string("UI/TreasureBox") + (side.name() == "Open" ? "Open" : ""), kBoxPicture);
    }
    box.transform().find("Open")->setLocalScale(glm::vec3(0));
    // What comes out of the box moves in the holder's units.
    world.createObject("ItemHolder", &box.transform()).transform().setLocalScale(glm::vec3(kBoxUnit));
    return box;
}

TreasureItemHandler& itemHandler(pw::GameObject& item) {
    auto& handler = item.addComponent<TreasureItemHandler>();
    handler._FireWorksPos = kFireWorks;
    handler.setEnabled(false);  // the box enables it when it gives the item
    return handler;
}

pw::GameObject& diamondItem(pw::World& world) {
    pw::GameObject& item = world.createTemplate("DiamondItem");
    sprite(item, "UI/Diamond", 0.7f / (2 * kBoxUnit));  // 0.7 across once grown to scale 2
    itemHandler(item);
    pw::GameObject& sparkle = world.createObject("ItemSparkleGreen", &item.transform());
    sparkle.transform().setLocalPosition({0, 0, -0.05f});
    auto& glow = sparks(sparkle, "Effects/Spark", {0.55f, 1, 0.6f, 0.9f}, {0.3f, 0.9f, 1, 0}, 12, 0.5f, 0.8f, 0.08f);
    glow.rate = 30;
    return item;
}

pw::GameObject& frameBorder(pw::World& world) {
    pw::GameObject& border = world.createTemplate("FrameBorder");
    pw::GameObject& glow = world.createObject("Glow", &border.transform());
    glow.transform().setLocalPosition({0, 0, -0.01f});  // over the part's picture
    sprite(glow, "PaintingFrames/FrameBorder", kPaintingPart);
    return border;
}

/// The painting part: the painting on a dark board, its nine parts in three
/// rows of three, part 1 top left.
pw::GameObject& paintItem(pw::World& world) {
    pw::GameObject& item = world.createTemplate("PaintItem");
    // The board is solid, so it is drawn first and the pictures over it.
    pw::GameObject& board = world.createObject("Board", &item.transform());
    board.transform().setLocalPosition({0, 0, 0.04f});
    board.addComponent<pw::MeshRenderer>(boxMesh({kPaintingPart * 3.25f, kPaintingPart * 3.25f, 0.02f}),
                                         plain({0.16f, 0.2f, 0.3f, 1}));
    pw::GameObject& parts = world.createObject("Parts", &item.transform());
    for (int p = 1; p <= 9; ++p) {
        pw::GameObject& part = world.createObject("Part" + std::to_string(p), &parts.transform());
        const float col = float((p - 1) % 3), row = float((p - 1) / 3);
        part.transform().setLocalPosition({(col - 1) * kPaintingPart, (1 - row) * kPaintingPart, 0});
        sprite(part, "PaintingFrames/Locked", kPaintingPart);
    }
    auto& painting = item.addComponent<PaintRewardhandler>();
    painting.partsHolder = pw::Handle<pw::GameObject>(&parts);
    painting.FrameBorder = pw::Handle<pw::GameObject>(&frameBorder(world));
    painting.LockedFrame = pw::Assets::texture("PaintingFrames/Locked");
    itemHandler(item);
    return item;
}

pw::GameObject& firework(pw::World& world, glm::vec4 colour) {
    pw::GameObject& fx = effect(world, "FireWork", "Effects/Firework", colour, {colour.r, colour.g, colour.b, 0}, 50,
                                1.2f, 1.f, 0.09f, 2.f);
    fx.getComponent<pw::ParticleEmitter>()->gravity = {0, 0, -0.6f};  // the sparks sink down the screen
    return fx;
}

pw::GameObject& rewardTextPopUp(pw::World& world) {
    // Its own canvas over the play screen; child 0 is the label the landing
    // places left or right.
    pw::GameObject& popup = world.createTemplate("RewardTextPopUp");
    popup.addComponent<pw::ui::Canvas>().sortOrder = 5;
    popup.addComponent<pw::ui::RectTransform>();
    pw::GameObject& label = world.createObject("Label", &popup.transform());
    auto& rect = label.addComponent<pw::ui::RectTransform>();
    // Low on the screen, between the wheel and the launch point, outlined so
    // that it reads over the background and any wheel look.
    rect.setAnchor({0.5f, 0.24f});
    rect.sizeDelta = {360, 80};
    auto& text = label.addComponent<pw::ui::Text>();
    text.fontSize = 48;
    text.bold = true;
    text.setColor({1, 0.86f, 0.3f, 1});
    text.shadowColor = {0.09f, 0.11f, 0.2f, 0.85f};
    text.shadowOffset = {2, -3};
    auto& handler = popup.addComponent<RewardTextHandler>();
    handler._RewardTexts = {"Awesome!", "Great!", "Nice!", "Perfect!", "Amazing!", "Super!"};
    handler.RewardText = pw::Handle<pw::ui::Text>(&text);
    return popup;
}

/// Eight knives in a ring, points out, over the wheel's place.
pw::GameObject& animatedKnives(pw::World& world) {
    pw::GameObject& root = world.createTemplate("AnimatedKnives");
    pw::GameObject& ring = world.createObject("Knives", &root.transform());
    ring.transform().setLocalPosition({0, 0.5f, 0});
    auto& spin = ring.addComponent<AutoRotation>();
    spin.Yspeed = 9;
    spin.setEnabled(false);
    constexpr int kKnives = 8;
    for (int i = 0; i < kKnives; ++i) {
        const float a = 360.f * float(i) / kKnives;
        const float r = std::numbers::pi_v<float> / 180.f * a;
        pw::GameObject& knife = world.createObject("Knife" + std::to_string(i), &ring.transform());
        knife.transform().setLocalPosition(glm::vec3(std::sin(r), 0, std::cos(r)) * (0.3f + kPinLength / 2));
        knife.transform().setLocalEulerAngles({0, a, 0});
        addPinLook(world, knife);
    }
    auto& flight = root.addComponent<Knifeanimation>();
    flight.Destination = {0, 0, 9};  // up and off the screen
    flight.EuleranglesOfPins = {0, 0, 0};
    return root;
}

}  // namespace

RewardTemplates buildRewardTemplates(pw::World& world) {
    RewardTemplates t;
    t.treasureBox = &treasureBox(world);
    t.treasureItems = {&paintItem(world), &diamondItem(world)};
    for (glm::vec4 c : {glm::vec4(1, 0.35f, 0.3f, 1), glm::vec4(0.35f, 1, 0.45f, 1), glm::vec4(0.45f, 0.65f, 1, 1),
                        glm::vec4(1, 0.85f, 0.3f, 1)})
        t.fireworks.push_back(&firework(world, c));
    t.rewardTextPopUp = &rewardTextPopUp(world);
    t.animatedKnives = &animatedKnives(world);
    return t;
}

}  // namespace playscene
