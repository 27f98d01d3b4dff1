#pragma once
// pinIndicator: one pin image of the play screen's pin counter. Its first
// image pair always shows the grey head and grey-white tail; the second
// shows the level's pin colours (coloured head and blue tail on a wheel
// without colours).

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

class pinIndicator : public pw::Behaviour<pinIndicator> {
  public:
    pw::Handle<pw::ui::Image> _Pintail1, _PinHead1;
    pw::Handle<pw::ui::Image> _Pintail2, _PinHead2;
    std::vector<float> CurrentSelectedMeshIds;
    std::string Headpath, Tailpath;

    /// Runs AssignPinSprites with the selected pin number − 1.
    void start() override;

    /// Shows look `pinid` + 1 (pinid is the pin number − 1).
    void AssignPinSprites(int pinid);
};
