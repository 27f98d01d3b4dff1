#pragma once
// Collectionhandler: the painting collection ("Collectionscene"). When it
// first runs it lays out the six paintings from the `Frame` template: won
// parts show their picture, missing ones the hidden-part image with its
// question mark; a complete painting's collect button pulses and pays 100
// coins once ("FrameCollected<f>"); an incomplete one's cannot be pressed.
// "Back" returns to the main menu.
//
// The `Frame` template: child 0 holds the nine part images (parts 1 to 9),
// each with a text as child 0 (off on the template); child 1 is the collect
// button, pulsing with a ScaleUpDownAnimation; child 2 (off on the template)
// reads "COLLECTED" and takes the button's place once it has paid. Copies
// are named "Frame<f>" and their buttons "Collect<f>".
#include "engine/object/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

class Collectionhandler : public pw::Behaviour<Collectionhandler>, public pw::ui::ButtonHandler {
  public:
    static constexpr int kPaintings = 6;
    static constexpr int kParts = 9;
    static constexpr int kReward = 100;

    pw::Handle<pw::GameObject> Frame;
    pw::Handle<pw::GameObject> FrameHolder;
    std::vector<pw::Handle<pw::GameObject>> TotalFrames;
    std::shared_ptr<pw::Texture> HiddenFrameImage;
    pw::Handle<pw::ui::Text> CoinsText;
    pw::Handle<pw::ui::Text> DiamondsText;

    void start() override { GenerateFrames(); }
    void GenerateFrames();
    void OnSelectedEvent(pw::GameObject& Item) override;
    /// Pays painting `ButtonId`'s reward and hides its button.
    void OnClickEvent(int ButtonId);

  private:
    void showCollected(pw::GameObject& frame);
};
