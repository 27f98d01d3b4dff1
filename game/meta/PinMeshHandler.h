#pragma once
// PinMeshHandler: on every 3D pin (the thrown pin, the menus' pins, the shop
// preview). Loads the selected pin look's head and tail meshes, gives the
// tail its texture in levels without colours and seats the head; in the
// main menu a flat head gets a second, mirrored copy.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

class PinMeshHandler : public pw::Behaviour<PinMeshHandler> {
  public:
    pw::Handle<pw::MeshRenderer> _PintailMeshFilter;    // the tail's mesh and material
    pw::Handle<pw::MeshRenderer> _PinHeadMeshFilter;    // the head's mesh; its object is the head
    std::vector<std::shared_ptr<pw::Texture>> pinTail;  // tail textures of levels without colours
    int PinTailtextureId = 0;
    /// The length in the pin's frame of one unit of the look's meshes: the
    /// looks are modelled about two and a half units long, and a pin that is
    /// smaller scales its head and tail by this and seats the head at the
    /// look's head position times this.
    float LookUnit = 1;
    std::shared_ptr<pw::Texture> NormalPinHead;
    std::shared_ptr<pw::Texture> _DisablePinHead;
    std::shared_ptr<pw::Texture> _Disabledpintail;
    std::vector<float> CurrentSelectedMeshIds;
    pw::Handle<pw::GameObject> TempObj;  // the main menu's mirrored head

    /// Runs AssignPinMesh with the selected pin number − 1.
    void awake() override;

    /// Fills the texture fields from the catalogue's generated pin textures
    /// (the tails of levels without colours, the preview head, the plain
    /// bases of a coloured pin); a scene calls it on its pin templates.
    void useCatalogueTextures();

    /// Dresses the pin in look `pinid` + 1 (pinid is the pin number − 1).
    void AssignPinMesh(int pinid);

    /// Adds "meshIds" (tail, head) and the meshes and head colour it wears.
    void describe(nlohmann::json& out) const override;
};
