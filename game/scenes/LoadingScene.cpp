/*
 * Sets up a camera and one canvas with the logo and a progress bar, then hands the bar's fill to a
 * LoadingHandler, which carries the scene on from there. The canvas stays inactive during the
 * build and is switched on last, so the handler does not come alive before its ProgressFill is
 * set.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/LoadingHandler.h"
#include "game/screens/ScreenKit.h"

using namespace screenkit;
namespace ui = pw::ui;

void buildLoadingScene(pw::World& world) {
    pw::GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<pw::Camera>().clearColor = {0.05f, 0.07f, 0.22f, 1};

    pw::GameObject& root = screenCanvas(world, "Loading", 0);
    root.setActive(false);
    background(world, root);
    pw::GameObject& logo = ui::createElement(world, "Logo", root, kCentre, {0, 120}, {656, 520});
    picture(world, logo, "Icon", "Icon/pinwheel", kTop, {0, -128}, {256, 256});
    label(world, logo, "Name", "pinwheel", kScoreSize, kWhite, kBottom, {0, 112}, {656, 140});
    label(world, logo, "Tagline", "TAP. THROW. STICK.", kLabelSize, kGold, kBottom, {0, 24}, {656, 56});
    popIn(logo);

    // The bar: a dark track with a gold fill growing from the left.
    pw::GameObject& bar = ui::createElement(world, "ProgressBar", root, kBottom, {0, 240}, {480, 32});
    auto& track = bar.addComponent<ui::Image>();
    track.texture = nullptr;
    track.setColor({0, 0, 0, 0.35f});
    pw::GameObject& fill = world.createObject("Fill", &bar.transform());
    auto& fillRect = fill.addComponent<ui::RectTransform>();
    // Both anchors lie on the track's left edge and span its height, so sizeDelta.x is the fill's
    // width outright. With the pivot on the left it grows rightwards: 0 is empty, 240 is half of
    // the 480 track.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.pivot = {0, 0.5f};
    fillRect.sizeDelta = {0, 0};
    fill.addComponent<ui::Image>().setColor(kGold);
    label(world, root, "Loading", "LOADING", kFineSize, kWhite, kBottom, {0, 184}, {480, 40});

    auto& loading = root.addComponent<LoadingHandler>();
    loading.ProgressFill = &fillRect;
    root.setActive(true);
}
