#include "game/scenes/InfiniteModeScene.h"

#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/base/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"
#include "game/core/Names.h"
#include "game/core/Palette.h"
#include "game/meta/PinLooks.h"
#include "game/meta/pinIndicator.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteModePinAnimation.h"
#include "game/play/ColourMarks.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/PartLooks.h"
#include "game/play/RingPart.h"
#include "game/scenes/LevelEndScreens.h"
#include "game/scenes/PlayCamera.h"
#include "game/scenes/PlayTemplates.h"
#include "game/screens/BackKey.h"
#include "game/screens/BackgroundTint.h"
#include "game/screens/HudLayout.h"
#include "game/screens/MoveToPos.h"
#include "game/screens/ScreenKit.h"

#include <string>

using pw::GameObject;
using pw::World;
namespace ui = pw::ui;
using namespace playscene;
using namespace screenkit;

namespace {

/// Parts of the endless wheel. Every part takes any number of pins, so the
/// count only shapes the look and the flash.
constexpr int kEndlessParts = 8;
constexpr float kBodyDepth = 0.35f;

/// Where a wide screen puts the score (from the top-left corner) and the
/// hint (from its portrait place, low in the middle): beside the wheel.
constexpr glm::vec2 kWideScore{240, -200};
constexpr glm::vec2 kWideHint{400, 0};

/// Seconds the revive is offered for.
constexpr float kReviveSeconds = 5;

/// Pin colours: the endless palette (Palette.h).
std::vector<glm::vec4> endlessColours() {
    std::vector<glm::vec4> colours;
    for (const PaletteColour& entry : Palette::kEndless) colours.push_back(entry.colour);
    return colours;
}

/// The endless definition; its problems are logged, and the wheel then turns
/// by what could be read (at the constant 25 degrees a second without any).
InfinteModeData endlessDefinition() {
    const std::string file = definitionFile(assetsRoot(), kEndlessAssetPath);
    Loaded<InfinteModeData> loaded = loadInfinteModeData(file);
    if (!loaded.ok()) {
        pw::log::error("the endless definition cannot be used:\n{}", loaded.message());
        return {};
    }
    for (const std::string& line : checkEndless(loaded.value, file)) pw::log::error("{}", line);
    return loaded.value;
}

/// One endless wheel: the top-level object, the turning wheel (child 0) with
/// its handler, the body (its child 0) and the part groups.
GameObject& buildEndlessWheel(World& world, const char* name, bool skull) {
    GameObject& root = world.createObject(name);
    root.setActive(false);
    GameObject& wheel = world.createObject("Wheel", &root.transform());
    auto& handler = wheel.addComponent<InfiniteWheelHandler>();

    GameObject& body = world.createObject("Body", &wheel.transform());
    std::shared_ptr<pw::Material> centre;
    if (const DataManager* dm = DataManager::Instance.get()) centre = dm->WheelCentreMaterial;
    if (!centre) centre = plain(skull ? glm::vec4(0.16f, 0.15f, 0.16f, 1) : glm::vec4(0.2f, 0.18f, 0.32f, 1));
    body.addComponent<pw::MeshRenderer>(uprightMesh(pw::Mesh::cylinder(kPartInnerRadius, kBodyDepth, 48)),
                                        std::move(centre));

    const PartLooks::Look look = skull ? PartLooks::Look::SkullNormal : PartLooks::Look::Normal;
    for (int i = 0; i < kEndlessParts; ++i) {
        GameObject& group = world.createObject(std::to_string(i + 1), &wheel.transform());
        GameObject& part = world.createObject("RingPart", &group.transform());
        part.setTag(kRingPartTag);
        part.addComponent<RingPart>();
        // The sector itself strikes: its hull follows the rim, so a pin stops on the round edge.
        const pw::MeshData sector =
            pw::Mesh::wheelPart(i, kEndlessParts, kPartInnerRadius, kPartOuterRadius, kPartHeight);
        const std::shared_ptr<pw::Mesh> mesh = uprightMesh(sector);
        part.addComponent<pw::ConvexMeshCollider>(mesh->data().positions);
        part.addComponent<pw::MeshRenderer>(mesh, PartLooks::shared(look));
        handler._Parts.emplace_back(&part);
    }
    return root;
}

ui::Image& indicatorImage(GameObject& g, const std::string& texture) {
    auto& img = g.addComponent<ui::Image>();
    img.texture = pw::Assets::texture(texture);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

/// One queue indicator: child 0 holds the tail and head images that show
/// its colour over the selected pin look's grey pictures.
GameObject& indicatorTemplate(World& world) {
    GameObject& t = world.createTemplate("PinIndiactor");
    t.addComponent<ui::RectTransform>().sizeDelta = {36, 84};
    GameObject& images = world.createObject("Colour", &t.transform());
    images.addComponent<ui::RectTransform>().stretch();
    const std::string& combo = defaultPinHeadTailCombinations().front();
    const size_t dash = combo.find('-');
    auto& tail = indicatorImage(ui::createElement(world, "Tail", images, kBottom, {0, 28}, {28, 56}),
                         "Pins/Tails2d_Grey/White" + combo.substr(0, dash));
    auto& head = indicatorImage(ui::createElement(world, "Head", images, kTop, {0, -14}, {28, 28}),
                         "Pins/Heads2D_Grey/" + combo.substr(dash + 1));
    // The colour's shape above the head.
    ColourMarks::addBeside(world, head.gameObject(), {0, 34}, 30);
    auto& look = images.addComponent<pinIndicator>();
    look._Pintail1 = &tail;
    look._PinHead1 = &head;
    auto& away = t.addComponent<MoveToPos>();
    away.Pos = {-110, 0, 0};
    away.setEnabled(false);
    return t;
}

/// The score display; activated last, once the wheels it chooses from exist.
GameObject& buildHud(World& world, GameObject& normal, GameObject& skull, GameObject& queueTemplate,
                     InfiniteWheelHandler& normalWheel, InfiniteWheelHandler& skullWheel) {
    GameObject& root = world.createObject("InfiniteModeHud");
    root.setActive(false);
    root.addComponent<ui::Canvas>().sortOrder = 0;
    auto& score = root.addComponent<InfiniteLevelScoreHandler>();
    score.NormalWheel = &normal;
    score.SkullWheel = &skull;

    GameObject& bg = world.createObject("bg", &root.transform());
    bg.addComponent<BackgroundTint>();

    GameObject& back =
        iconButton(world, root, "Back", ButtonStyle::Secondary, "UI/Icons/Back", kTopLeft, {kMargin + 48, -kMargin - 48}, 96);
    back.getComponent<ui::Button>()->addTarget(score, &InfiniteLevelScoreHandler::OnSelectedEvent);
    pressOnBackKey(root, back);

    // The score and its best sit in a holder that a wide screen moves aside (HudLayout).
    GameObject& scoreBox = ui::createElement(world, "ScoreBox", root, kTop, {0, 0}, {0, 0});
    score._ScoreText = &label(world, scoreBox, "ScoreText", "0", kScoreSize, kWhite, kTop, {0, -160}, {380, 136});
    // "BEST" and its number side by side, the pair centred whatever the number's width.
    GameObject& best = ui::createElement(world, "Best", scoreBox, kTop, {0, -264}, {320, 48});
    auto& pair = best.addComponent<ui::HorizontalLayoutGroup>();
    pair.childAlignment = ui::TextAnchor::MiddleCenter;
    pair.spacing = 16;
    ui::Text& bestLabel = label(world, best, "BestLabel", "BEST", kLabelSize, kGold, kCentre, {0, 0}, {140, 48});
    score._BestScoreText = &label(world, best, "BestScoreText", "0", kLabelSize, kGold, kCentre, {0, 0}, {140, 48});
    for (ui::Text* t : {&bestLabel, score._BestScoreText.get()})
        t->gameObject().addComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::Unconstrained;

    GameObject& hintBox = ui::createElement(world, "HintBox", root, kBottom, {0, 0}, {0, 0});
    score.TutorialText =
        &label(world, hintBox, "TutorialText", "TAP TO THROW", 48, kGold, kBottom, {0, 336}, {440, 80}).gameObject();

    // On a screen wider than tall the wheel fills the middle from top to
    // bottom: the score and its best go to the left under "Back", the hint to
    // the right of the wheel.
    auto& fit = root.addComponent<HudLayout>();
    fit.ScoreHolder = &scoreBox;
    fit.TutorialText = &hintBox;
    fit.WideScore = kWideScore;
    fit.WideHint = kWideHint;

    // The queue: the pin at the launch point first, then the five after it.
    GameObject& row = ui::createElement(world, "PinIndiactorHolder", root, kBottom, {200, 128}, {280, 90});
    auto& layout = row.addComponent<ui::HorizontalLayoutGroup>();
    layout.spacing = 12;
    layout.childAlignment = ui::TextAnchor::MiddleLeft;
    for (InfiniteWheelHandler* wheel : {&normalWheel, &skullWheel}) {
        wheel->PinIndiactorHolder = &row;
        wheel->PinIndiactor = &queueTemplate;
    }
    fit.SideRow = &row;  // kept on a narrow screen
    return root;
}

}  // namespace

void buildInfiniteModeScene(World& world) {
    buildPlayCamera(world);

    GameObject& launch = world.createObject(kGenerationPointName);
    launch.transform().setPosition(kLaunchPoint);

    GameObject& pin = buildPinTemplate(world);
    pin.addComponent<InfiniteModePinAnimation>();
    const EffectTemplates fx = buildEffectTemplates(world);
    GameObject& queueTemplate = indicatorTemplate(world);
    const InfinteModeData definition = endlessDefinition();

    GameObject& normal = buildEndlessWheel(world, "NormalWheel", false);
    GameObject& skull = buildEndlessWheel(world, "SkullWheel", true);
    // The same revive and failed screens as level mode, the failed one with the run's score.
    GameObject& revive = buildReviveScreen(world, kReviveSeconds);
    GameObject& failed = buildLevelfailedScreen(world, "LevelFailed", true);
    // The display's "Back" stays within reach over either screen: the way out of a run is never shut.
    for (GameObject* screen : {&revive, &failed})
        if (pw::Transform* dim = screen->transform().find("Dim"))
            if (auto* image = dim->gameObject().getComponent<ui::Image>()) image->raycastTarget = false;
    auto wheelOf = [](GameObject& root) -> InfiniteWheelHandler& {
        return *root.transform().child(0)->gameObject().getComponent<InfiniteWheelHandler>();
    };
    for (InfiniteWheelHandler* wheel : {&wheelOf(normal), &wheelOf(skull)}) {
        wheel->_Colours = endlessColours();
        wheel->Pin = &pin;
        wheel->PinHolder = &launch;
        wheel->_InfinteModeData = definition;
        wheel->pinhitBlue = fx.pinHitBlue;
        wheel->PinHitRed = fx.pinHitRed;
        wheel->Revive = &revive;
        wheel->LevelFailed = &failed;
    }
    GameObject& hud = buildHud(world, normal, skull, queueTemplate, wheelOf(normal), wheelOf(skull));
    auto* fit = hud.getComponent<HudLayout>();
    fit->LaunchPoint = &launch;
    fit->LaunchReach = kPinLength / 2;
    hud.setActive(true);
}
