#pragma once
// The common base of the UI's components. The UI walks its trees every
// frame (layout, hit test, drawing) and asks each object which UI parts it
// has; one cast to Element and a virtual kind per component answers that,
// where a getComponent per kind would cast every component many times.

#include "engine/object/Component.h"

namespace pw::ui {

class RectTransform;
class Canvas;
class RectMask;
class Image;
class Text;
class Button;
class LayoutGroup;
class ContentSizeFitter;

enum class ElementKind { Rect, Canvas, Mask, Image, Text, Button, Slider, PagedView, Layout, Fitter };

class Element : public Component {
  public:
    virtual ElementKind elementKind() const = 0;
};

/// The UI components of one object (the first of each kind).
struct ElementParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    LayoutGroup* layout = nullptr;  // the first enabled one
    ContentSizeFitter* fitter = nullptr;
};

ElementParts partsOf(const GameObject& object);

}  // namespace pw::ui
