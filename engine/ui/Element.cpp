/*
 * Sorts an object's components into typed slots in a single pass, so that a tree walk needs one
 * call per object. The first component of a kind wins, and a slot stays null when the object has
 * none.
 */
#include "engine/ui/Element.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pw::ui {

ElementParts partsOf(const GameObject& object) {
    ElementParts p;
    for (const auto& owned : object.components()) {
        auto* e = componentAs<Element>(owned.get());
        if (!e) continue;
        switch (e->elementKind()) {
            case ElementKind::Rect:
                // The cast is unchecked here and below: a class may only report a kind whose slot
                // type it derives from.
                if (!p.rect) p.rect = static_cast<RectTransform*>(e);
                break;
            case ElementKind::Canvas:
                if (!p.canvas) p.canvas = static_cast<Canvas*>(e);
                break;
            case ElementKind::Mask:
                if (!p.mask) p.mask = static_cast<RectMask*>(e);
                break;
            case ElementKind::Image:
                if (!p.image) p.image = static_cast<Image*>(e);
                break;
            case ElementKind::Text:
                if (!p.text) p.text = static_cast<Text*>(e);
                break;
            case ElementKind::Button:
                if (!p.button) p.button = static_cast<Button*>(e);
                break;
            case ElementKind::Layout:
                // A disabled group is passed over so that a later enabled one can take the slot.
                // The other slots ignore enabled(), so their users must test it.
                if (!p.layout && e->enabled()) p.layout = static_cast<LayoutGroup*>(e);
                break;
            case ElementKind::Fitter:
                if (!p.fitter) p.fitter = static_cast<ContentSizeFitter*>(e);
                break;
            case ElementKind::Slider:
            // These kinds have no slot in ElementParts.
            case ElementKind::PagedView:
                break;
        }
    }
    return p;
}

}  // namespace pw::ui
