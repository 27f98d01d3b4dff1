#pragma once
// The UI module in one include: canvases and rectangles, images and texts,
// buttons, sliders, layout groups and size fitters, the paged scroll view,
// masks, and the UiSystem that lays them out, feeds them the pointer and
// draws them. Everything lives in namespace pw::ui (pw::Image is the
// renderer's pixel buffer; pw::ui::Image is the UI element).

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollViewPaged.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
