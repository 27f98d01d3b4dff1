/*
 * Sends pointer presses and releases to buttons on a canvas and checks which handlers are called,
 * with which object, and how the button's image is tinted. A press goes from the element under the
 * pointer up to its Button, then to the added targets and the onPress callback; pressByName gets
 * there without a pointer. Positions are offsets from the centre of the canvas, and px() converts
 * them for the pointer, so a test can aim with the same numbers it placed a button by.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace pw::ui::test {
namespace {

// A screen that tells its buttons apart by name.
class Screen : public Behaviour<Screen>, public ButtonHandler {
  public:
    std::vector<std::string> pressed;
    void OnSelectedEvent(GameObject& item) override { pressed.push_back(item.name()); }
};

// A screen whose handler has another name.
class SettingsScreen : public Behaviour<SettingsScreen> {
  public:
    std::vector<std::string> clicked;
    void OnClickedEvent(GameObject& item) { clicked.push_back(item.name()); }
};

class ButtonPress : public UiTest {
  protected:
    // Relies on element() to give the object an Image, which the tint tests fetch and dereference.
    Button& button(const std::string& name, glm::vec2 at, GameObject* parent = nullptr) {
        return element(name, at, {160, 80}, parent).addComponent<Button>();
    }
};

TEST_F(ButtonPress, ATapReachesTheHandlerWithThePressedObject) {
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    button("Play", {0, 100}).addTarget(screen);
    button("Back", {0, -100}).addTarget(screen);
    tap(px({0, -100}));
    // Off-centre on purpose: Play covers x from -80 to 80 and y from 60 to 140. Back ends at y =
    // -60, so the tap at (0, 0) hits neither.
    tap(px({10, 110}));
    tap(px({0, 0}));  // between the buttons
    EXPECT_EQ(screen.pressed, (std::vector<std::string>{"Back", "Play"}));
}

TEST_F(ButtonPress, ThePressIsSentInTheFrameThePointerComesUp) {
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    button("Play", {0, 0}).addTarget(screen);
    press(px({0, 0}));
    EXPECT_TRUE(screen.pressed.empty());
    // The result is checked right after release(), so a press held back for a later frame would
    // fail here.
    release(px({0, 0}));
    EXPECT_EQ(screen.pressed.size(), 1u);
}

TEST_F(ButtonPress, ReleasingOffTheButtonOrPressingOffItIsNoPress) {
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    button("Play", {0, 0}).addTarget(screen);
    press(px({0, 0}));
    // A press needs both its ends on the button. With a height of 80 the button reaches up to y =
    // 40, so 300 is well off it.
    release(px({0, 300}));
    press(px({0, 300}));
    release(px({0, 0}));
    EXPECT_TRUE(screen.pressed.empty());
}

TEST_F(ButtonPress, ChildImagesAndLabelsCountAsTheButton) {
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    Button& b = button("Pin7", {0, 0});
    b.addTarget(screen);
    // Head has an Image but no Button, and lies over the middle of its parent. The press has to
    // climb to the parent, and the handler gets the Button's object, Pin7, not the image that was
    // hit.
    element("Head", {0, 0}, {40, 40}, &b.gameObject());
    tap(px({0, 0}));
    EXPECT_EQ(screen.pressed, std::vector<std::string>{"Pin7"});
}

TEST_F(ButtonPress, AnyMemberFunctionAndAPlainCallbackCanTakeThePress) {
    auto& settings = world.createObject("Settings").addComponent<SettingsScreen>();
    Button& b = button("SoundOn", {0, 0});
    b.addTarget(settings, &SettingsScreen::OnClickedEvent);
    int calls = 0;
    // Adds 1 only when the object passed in is the button, so the count checks the argument as
    // well.
    b.onPress = [&](GameObject& g) { calls += g.name() == "SoundOn"; };
    tap(px({0, 0}));
    EXPECT_EQ(settings.clicked, std::vector<std::string>{"SoundOn"});
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonPress, ANonInteractableButtonIsNotPressedAndLooksGreyed) {
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    Button& b = button("UnlockButtonForCoins", {0, 0});
    b.addTarget(screen);
    auto& image = *b.getComponent<Image>();
    image.setColor({1, 0, 0, 1});
    b.setInteractable(false);
    EXPECT_EQ(image.tint(), b.disabledColor);
    EXPECT_EQ(image.color(), glm::vec4(1, 0, 0, 1));  // its own colour is untouched
    // The drawn colour is the product of own colour and tint, channel by channel: red 1 × 0.78 and
    // alpha 1 × 0.5. Keeping the two apart lets the button be greyed and restored without losing
    // its colour.
    EXPECT_EQ(image.drawColor(), glm::vec4(0.78f, 0, 0, 0.5f));
    tap(px({0, 0}));
    EXPECT_FALSE(ui->pressByName("UnlockButtonForCoins"));
    EXPECT_TRUE(screen.pressed.empty());

    b.setInteractable(true);
    EXPECT_EQ(image.tint(), b.normalColor);
    tap(px({0, 0}));
    EXPECT_EQ(screen.pressed.size(), 1u);
}

TEST_F(ButtonPress, HeldButtonsAreTintedWhileThePointerIsOnThem) {
    Button& b = button("Play", {0, 0});
    auto& image = *b.getComponent<Image>();
    press(px({0, 0}));
    EXPECT_EQ(image.tint(), b.pressedColor);
    // Sliding off while still held already gives up the pressed tint, and the release out there
    // must not change it again.
    moveTo(px({0, 300}));
    EXPECT_EQ(image.tint(), b.normalColor);
    release(px({0, 300}));
    EXPECT_EQ(image.tint(), b.normalColor);
}

TEST_F(ButtonPress, ACopyOfATemplatePressesTheCopiedHandler) {
    // A popup template holding its screen component and a button wired to it.
    GameObject& popup = world.createTemplate("Popup");
    popup.addComponent<RectTransform>().stretch();
    auto& templateScreen = popup.addComponent<Screen>();
    GameObject& okay = world.createObject("Okay", &popup.transform());
    okay.addComponent<RectTransform>().sizeDelta = {160, 80};
    okay.addComponent<Image>();
    okay.addComponent<Button>().addTarget(templateScreen);
    // And a button outside the template wired to a screen outside it.
    auto& outside = world.createObject("Outside").addComponent<Screen>();
    okay.getComponent<Button>()->addTarget(outside);

    // Instantiating has to redirect references that point inside the template to their
    // counterparts in the copy, and keep those that point outside. The copied button therefore
    // reports to copiedScreen and `outside`, while the template's own screen stays empty.
    GameObject& copy = world.instantiate(popup, &canvasObject->transform());
    auto* copiedScreen = copy.getComponent<Screen>();
    ASSERT_NE(copiedScreen, &templateScreen);
    tap(px({0, 0}));
    EXPECT_EQ(copiedScreen->pressed, std::vector<std::string>{"Okay"});
    EXPECT_TRUE(templateScreen.pressed.empty());
    EXPECT_EQ(outside.pressed, std::vector<std::string>{"Okay"});
}

TEST_F(ButtonPress, PressByNameFindsTheActiveInteractableButton) {
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    Button& hidden = button("Retry", {0, 200});
    hidden.addTarget(screen);
    hidden.gameObject().setActive(false);
    // An inactive button and an unknown name both give false without calling a handler: the list
    // at the end holds just the one later press.
    EXPECT_FALSE(ui->pressByName("Retry"));
    EXPECT_FALSE(ui->pressByName("Nothing"));
    hidden.gameObject().setActive(true);
    EXPECT_TRUE(ui->pressByName("Retry"));
    EXPECT_EQ(screen.pressed, std::vector<std::string>{"Retry"});
}

TEST_F(ButtonPress, PressByNamePressesTheTopmostOfTwoButtonsOfOneName) {
    // Each Back reports to its own screen, which is how the test tells two buttons of one name
    // apart.
    auto& menu = world.createObject("Menu").addComponent<Screen>();
    auto& popup = world.createObject("Popup").addComponent<Screen>();
    button("Back", {0, -300}).addTarget(menu);
    button("Back", {0, 300}).addTarget(popup);  // drawn later: on top
    EXPECT_TRUE(ui->pressByName("Back"));
    EXPECT_TRUE(menu.pressed.empty());
    EXPECT_EQ(popup.pressed.size(), 1u);
}

TEST_F(ButtonPress, AHandlerMayDestroyTheButtonItWasPressedBy) {
    Button& b = button("Once", {0, 0});
    int calls = 0;
    b.onPress = [&](GameObject& g) {
        ++calls;
        // Destroys the object whose Button owns this very lambda, so it comes last: neither the
        // captures nor `b` may be used afterwards. The later checks go through `calls` and the
        // world instead.
        world.destroyImmediate(g);
    };
    auto& screen = world.createObject("Screen").addComponent<Screen>();
    b.addTarget(screen);  // runs first, then the callback destroys the object
    tap(px({0, 0}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.find("Canvas/Once"), nullptr);
    tap(px({0, 0}));
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonPress, SnapshotsShowInteractableTextAndColour) {
    Button& b = button("Play", {0, 0});
    b.setInteractable(false);
    b.getComponent<Image>()->setColor({0, 1, 0, 1});
    GameObject& label = element("Label", {0, 0}, {100, 40}, &b.gameObject(), false);
    label.addComponent<Text>().text = "Level 12";
    // From here on the local `button` hides the fixture's helper of that name.
    nlohmann::json button, text;
    // The components write their keys into one shared JSON object, so interactable, color and rect
    // can be read side by side.
    for (const auto& c : b.gameObject().components()) c->describe(button);
    for (const auto& c : label.components()) c->describe(text);
    EXPECT_EQ(button["interactable"], false);
    // This is the image's own colour, not its product with the disabled tint.
    EXPECT_EQ(button["color"], nlohmann::json({0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(text["text"], "Level 12");
    // Left, bottom, right, top: 160 × 80 around the canvas centre at (360, 640).
    EXPECT_EQ(button["rect"], nlohmann::json({280.0, 600.0, 440.0, 680.0}));
}

}  // namespace
}  // namespace pw::ui::test
