/*
 * Draws the pin looks, wheel looks and paintings found in an asset directory onto one labelled PNG
 * and reports whether anything is missing. renderContactSheet collects three lists of cells, each
 * with a thumbnail, a label and a complete flag, has compose lay them out in a grid, writes the
 * file and turns the flags into a return code. Pin and wheel paths come from Catalogue, so the
 * sheet follows the same rules as its other callers. A missing asset does not stop the run: its
 * drawing is left out and the cell's label turns red.
 */
#include "game/meta/ContactSheet.h"

#include "engine/platform/base/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Image.h"
#include "game/core/Names.h"
#include "game/meta/Catalogue.h"
#include "game/meta/PinLooks.h"
#include "game/meta/assetgen/AssetGenerator.h"
#include "game/meta/assetgen/BitmapFont.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace ContactSheet {
namespace {

using art::Col;
using art::Pixmap;

// The drawing rectangles in the cell functions are written out for 120 by 120 pixels and do not
// follow these constants.
constexpr int kPinW = 120, kPinH = 120;
constexpr int kWheelW = 120, kWheelH = 120;
constexpr int kLabelH = 16;
constexpr int kColumns = 9;
const Col kBackground = art::hex(0x2b2b33);

std::string join(const std::string& dir, const std::string& assetPath, const char* ext) {
    // The extension is appended to the text rather than set with replace_extension, which would
    // take the ".5" of an id such as 2.5 for an extension and cut it off.
    return (std::filesystem::path(dir) / (assetPath + ext)).string();
}

// A missing asset is logged once with its path and drawn as nothing.
std::optional<Pixmap> loadImage(const std::string& dir, const std::string& assetPath) {
    std::string why;
    auto img = pw::decodePng(join(dir, assetPath, ".png"), &why);
    if (!img) {
        pw::log::warn("contact sheet: no image at {} ({})", assetPath, why);
        return std::nullopt;
    }
    return Pixmap::fromImage(*img);
}

std::optional<pw::MeshData> loadMesh(const std::string& dir, const std::string& assetPath) {
    std::string why;
    auto mesh = pw::readMeshFile(join(dir, assetPath, ".mesh"), &why);
    if (!mesh) pw::log::warn("contact sheet: no mesh at {} ({})", assetPath, why);
    return mesh;
}

Col centreColour(const Pixmap& p) {  // the most opaque pixel near the middle row
    Col best(1);
    // Starting below zero lets the first pixel win even when it is fully transparent; among equal
    // alphas the leftmost stays. An image too narrow to have a middle half gives white.
    float alpha = -1;
    const int y = p.height() / 2;
    for (int x = p.width() / 4; x < p.width() * 3 / 4; ++x)
        if (p.at(x, y).a > alpha) {
            alpha = p.at(x, y).a;
            best = p.at(x, y);
        }
    // Alpha is forced to 1 because the colour goes on to paint a solid mesh.
    return art::withAlpha(best, 1);
}

// A small z-buffered rasteriser: the pin seen from above its head, turned a
// little, lit from the camera's upper left.
class MeshView {
  public:
    // Keeps a reference to the target, which must outlive the view, and sizes the depth buffer to
    // it once. Meshes that should hide one another must be drawn through the same view. The depths
    // start at the largest float so that the first triangle on a pixel passes.
    MeshView(Pixmap& target, glm::vec2 origin, float scale)
        : target_(target),
          origin_(origin),
          scale_(scale),
          depth_(size_t(target.width()) * size_t(target.height()), std::numeric_limits<float>::max()) {
        // Turns the model 30 degrees about z, the pin's long axis.
        const float yaw = glm::radians(30.f);
        turn_ = glm::mat3(std::cos(yaw), std::sin(yaw), 0, -std::sin(yaw), std::cos(yaw), 0, 0, 0, 1);
        // Points from the camera into the scene, so a larger dot product with it means farther
        // away.
        view_ = glm::normalize(glm::vec3(0, 1, 0.55f));
        right_ = glm::vec3(1, 0, 0);
        // Comes out as about (0, 0.48, -0.88): negative z is up on the sheet, which puts the head,
        // seated at negative z, above the tail.
        up_ = glm::normalize(glm::cross(view_, right_));
        // Points from the surface towards the light, as the dot product in draw expects.
        light_ = glm::normalize(-view_ + glm::vec3(-0.5f, 0, -0.6f));
    }

    void draw(const pw::MeshData& mesh, glm::vec3 offset, Col colour) {
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            glm::vec3 p[3], n(0);
            for (int k = 0; k < 3; ++k) {
                const uint32_t i = mesh.indices[t + size_t(k)];
                // The offset is added before the turn, so it is measured in the pin's own axes.
                p[k] = turn_ * (mesh.positions[i] + offset);
                // The three vertex normals are summed into one, giving each triangle a single flat
                // shade. A mesh with normals needs one for every position that is indexed.
                if (!mesh.normals.empty()) n += turn_ * mesh.normals[i];
            }
            // Without normals, or when they cancel out, the direction comes from two edges and so
            // depends on the winding of the triangle.
            if (glm::length(n) < 1e-6f) n = glm::cross(p[1] - p[0], p[2] - p[0]);
            n = glm::normalize(n);
            // Runs from 0.35 for a face turned away from the light to 1 for one facing it; with
            // the factor 1.1 below, the colour is scaled by 0.385 to 1.1.
            const float lightness = 0.35f + 0.65f * std::max(0.f, glm::dot(n, light_));
            triangle(p, art::scaled(colour, lightness * 1.1f));
        }
    }

  private:
    glm::vec3 project(glm::vec3 p) const {
        // Image rows grow downwards, so the upward part is subtracted. The third value is the
        // depth, not a pixel coordinate.
        return {origin_.x + glm::dot(p, right_) * scale_, origin_.y - glm::dot(p, up_) * scale_,
                glm::dot(p, view_)};
    }
    void triangle(const glm::vec3 (&p)[3], Col c) {
        const glm::vec3 a = project(p[0]), b = project(p[1]), d = project(p[2]);
        // Twice the signed area. Its sign follows the winding, and dividing the weights by it
        // makes them positive inside either way, so both sides of a triangle are drawn.
        const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        if (std::abs(area) < 1e-6f) return;
        // The bounding box is cut to the target, which keeps the indexing below in range; a
        // triangle wholly outside leaves an empty loop.
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, d.x}))));
        const int x1 = std::min(target_.width() - 1, int(std::ceil(std::max({a.x, b.x, d.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, d.y}))));
        const int y1 = std::min(target_.height() - 1, int(std::ceil(std::max({a.y, b.y, d.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Samples at the pixel's centre.
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
                const float w1 = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
                // The weights add up to 1, and a negative one means that the centre lies outside
                // the triangle. w0 belongs to a, w1 to b and w2 to d, the pairing used for the
                // depth.
                const float w2 = 1.f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * d.z;
                float& depth = depth_[size_t(y) * size_t(target_.width()) + size_t(x)];
                // The smaller depth is nearer and wins; at equal depth the triangle drawn first
                // stays.
                if (z >= depth) continue;
                depth = z;
                target_.at(x, y) = c;
            }
    }

    Pixmap& target_;
    // The pixel where the model's origin lands.
    glm::vec2 origin_;
    // Pixels per model unit.
    float scale_;
    // One depth per target pixel, row by row.
    std::vector<float> depth_;
    glm::mat3 turn_;
    glm::vec3 view_, right_, up_, light_;
};

}  // namespace

std::vector<LookCell> pinCells(const std::string& dir) {
    std::vector<LookCell> cells;
    const std::vector<std::string>& combos = defaultPinHeadTailCombinations();
    for (int n = 1; n <= kPinLookCount; ++n) {
        // Starts as incomplete, so a look whose combination cannot be read still takes its place
        // in the grid, empty and with a red label.
        LookCell cell{fmt::format("PIN {}", n), Pixmap(kPinW, kPinH), false};
        const auto ids = Catalogue::LookUpMeshIds(combos, n - 1);
        if (!ids) {
            cells.push_back(std::move(cell));
            continue;
        }
        const float tailId = (*ids)[0], headId = (*ids)[1];
        // All six assets are loaded before any is judged, so one run logs every missing one.
        const auto head = loadImage(dir, Catalogue::PinHeadImagePath(headId));
        const auto tail = loadImage(dir, Catalogue::PinTailBlueImagePath(tailId));
        const auto greyHead = loadImage(dir, Catalogue::PinHeadGreyImagePath(headId));
        const auto greyTail = loadImage(dir, Catalogue::PinTailGreyImagePath(tailId));
        const auto headMesh = loadMesh(dir, Catalogue::PinHeadMeshPath(headId));
        const auto tailMesh = loadMesh(dir, Catalogue::PinTailMeshPath(tailId));
        cell.complete = head && tail && greyHead && greyTail && headMesh && tailMesh;
        // Left: the pin counter's pair (coloured) and the locked pair (grey).
        if (head && tail)
            cell.image.drawImage(art::renderPinPreview(*head, *tail, 36, 110), {2, 5}, {38, 115});
        if (greyHead && greyTail)
            cell.image.drawImage(art::renderPinPreview(*greyHead, *greyTail, 24, 74), {40, 41}, {64, 115});
        // Right: the 3D pin with its head seated as in play.
        MeshView view(cell.image, {92, 52}, 30);
        // The two false arguments ask for the seat used in play; the main menu branch would leave
        // the head at the tail's origin. With 30 pixels per unit, a head at z -1.25 lands about 33
        // pixels above the view's origin, near row 19.
        const Catalogue::HeadPlacement seat = Catalogue::PlaceHead(headId, false, false);
        // The meshes take their colour from the 2D images, or a light grey when the image is
        // missing.
        if (tailMesh) view.draw(*tailMesh, {0, 0, 0}, tail ? centreColour(*tail) : Col(0.8f));
        if (headMesh) view.draw(*headMesh, seat.localPosition, head ? centreColour(*head) : Col(0.8f));
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<LookCell> wheelCells(const std::string& dir) {
    std::vector<LookCell> cells;
    // Look 0 is included, so there is one cell more than kWheelLookCount.
    for (int id = 0; id <= kWheelLookCount; ++id) {
        LookCell cell{fmt::format("WHEEL {}", id), Pixmap(kWheelW, kWheelH), false};
        // Outside play and endless mode the ordinary part type is chosen, and no wheel definition
        // is needed.
        const Catalogue::WheelTextures t = Catalogue::ChooseWheelTextures(id, kMainMenuSceneName, nullptr);
        const auto centre = loadImage(dir, t.centre);
        // For skull looks `part` is empty and the path is in skullNormal.
        const auto part = loadImage(dir, id < Catalogue::kFirstSkullWheel ? t.part : t.skullNormal);
        // Look 0 stands in for a locked wheel here, which gets the shared grey button image
        // checked as well.
        const auto button = loadImage(dir, Catalogue::ChooseShopWheelImage(id, id != 0));
        std::optional<Pixmap> hit;
        if (id >= Catalogue::kFirstSkullWheel) hit = loadImage(dir, t.skullDisabled);
        // Endless mode selects the second part type without a wheel definition.
        const Catalogue::WheelTextures endless = Catalogue::ChooseWheelTextures(id, kInfiniteModeSceneName, nullptr);
        const auto second =
            loadImage(dir, id < Catalogue::kFirstSkullWheel ? endless.part : endless.skullNormal);
        // Look 16 needs four images; look 17 also needs its hit part.
        cell.complete = centre && part && button && second && (id < Catalogue::kFirstSkullWheel || hit);
        if (centre && part)
            cell.image.drawImage(art::renderWheelPreview(*centre, *part, 88), {0, 0}, {88, 88});
        // Beside it: the shop button, the second part type and (skulls) the hit part.
        if (button) cell.image.drawImage(*button, {88, 0}, {120, 32});
        if (centre && second)
            cell.image.drawImage(art::renderWheelPreview(*centre, *second, 64), {88, 36}, {120, 68});
        if (centre && hit)
            cell.image.drawImage(art::renderWheelPreview(*centre, *hit, 64), {88, 72}, {120, 104});
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<LookCell> paintingCells(const std::string& dir) {
    std::vector<LookCell> cells;
    // Six paintings of nine parts, as in Collectionhandler's kPaintings and kParts; the numbers
    // are repeated here and have to change together.
    for (int f = 1; f <= 6; ++f) {
        // Starts as complete because each part below can only clear the flag.
        LookCell cell{fmt::format("PAINTING {}", f), Pixmap(kWheelW, kWheelH), true};
        for (int p = 1; p <= 9; ++p) {
            const auto part = loadImage(dir, fmt::format("PaintingFrames/Painting{}Part{}", f, p));
            cell.complete = cell.complete && part;
            // Three columns of 40 pixels: part 6 goes to x = 5 % 3 * 40 = 80 and y = 5 / 3 * 40 =
            // 40.
            const float x = float((p - 1) % 3) * 40, y = float((p - 1) / 3) * 40;
            if (part) cell.image.drawImage(*part, {x, y}, {x + 40, y + 40});
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

Pixmap compose(const std::vector<LookCell>& pins, const std::vector<LookCell>& wheels,
               const std::vector<LookCell>& paintings) {
    const int titleH = 22, gap = 4;
    // Rounds up to whole rows: 18 cells take 2 rows, 19 take 3 and none take 0.
    auto rowsOf = [](size_t n) { return int((n + kColumns - 1) / kColumns); };
    // The heights are worked out before drawing and must match how `block` advances, or the last
    // rows would not fit the sheet.
    const int pinBlock = rowsOf(pins.size()) * (kPinH + kLabelH + gap);
    const int wheelBlock = rowsOf(wheels.size()) * (kWheelH + kLabelH + gap);
    const int paintingBlock =
        paintings.empty() ? 0 : titleH + rowsOf(paintings.size()) * (kWheelH + kLabelH + gap);
    // Nine columns of 120 pixels plus the gaps give 9 * 124 + 4 = 1120.
    const int width = kColumns * (std::max(kPinW, kWheelW) + gap) + gap;
    Pixmap sheet(width, titleH * 2 + pinBlock + wheelBlock + paintingBlock + gap, kBackground);
    // Draws a title and its grid from `top` down and returns the row where the next block starts.
    auto block = [&](const std::vector<LookCell>& cells, int top, int cw, int ch, const char* title) {
        art::drawText(sheet, {float(gap), float(top + 5)}, title, 2, Col(1));
        top += titleH;
        for (size_t i = 0; i < cells.size(); ++i) {
            const float x = float(gap + int(i % kColumns) * (cw + gap));
            const float y = float(top + int(i / kColumns) * (ch + kLabelH + gap));
            sheet.roundRect({x, y}, {x + float(cw), y + float(ch + kLabelH)}, 4, art::hex(0x3d3d48));
            sheet.drawImage(cells[i].image, {x, y}, {x + float(cw), y + float(ch)});
            const Col ink = cells[i].complete ? Col(1) : art::hex(0xff5252);
            const float w = art::textWidth(cells[i].label, 1);
            art::drawText(sheet, {x + (float(cw) - w) / 2, y + float(ch) + 4}, cells[i].label, 1, ink);
        }
        return top + rowsOf(cells.size()) * (ch + kLabelH + gap);
    };
    const int next = block(pins, 0, kPinW, kPinH, "PIN LOOKS");
    const int after = block(wheels, next, kWheelW, kWheelH, "WHEEL LOOKS");
    // An empty list gets no title, matching the zero height counted for it above.
    if (!paintings.empty()) block(paintings, after, kWheelW, kWheelH, "PAINTINGS");
    return sheet;
}

int renderContactSheet(const std::string& assetsDir, const std::string& path) {
    const std::vector<LookCell> pins = pinCells(assetsDir), wheels = wheelCells(assetsDir);
    const std::vector<LookCell> paintings = paintingCells(assetsDir);
    bool complete = true;
    for (const auto* cells : {&pins, &wheels, &paintings})
        for (const LookCell& c : *cells) complete = complete && c.complete;
    // The sheet is written before completeness decides the result, so a run with missing assets
    // still leaves a picture showing which looks are affected. A failed write and missing assets
    // both return 1.
    if (!pw::writePngAtomic(compose(pins, wheels, paintings).toImage(), path)) return 1;
    if (!complete) {
        pw::log::error("contact sheet {}: some looks are missing assets in {} (labelled in red)", path,
                       assetsDir);
        return 1;
    }
    pw::log::info("contact sheet of {} pin looks and {} wheel looks written to {}", pins.size(),
                  wheels.size(), path);
    return 0;
}

}  // namespace ContactSheet
