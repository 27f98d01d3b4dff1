/*
 * Draws small scenes into an offscreen window and checks the pixels read back, together with the
 * renderer's counts for the frame. A test adds a camera and objects to the fixture's World, calls
 * frame() to run and capture one frame, then compares chosen points; where a point is given in
 * world space, Camera::worldToScreen finds its pixel. Changes to materials or objects take effect
 * in the next frame(). Two tests stand apart: one checks the camera's projection without drawing,
 * the other runs the same components with no graphics at all.
 */
#include "RenderFixture.h"

#include "engine/render/Batch2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace pw::test {
namespace {

using RendererTest = OffscreenTest;

// Mesh and material are shared pointers, so several objects can use the same ones, which the
// batching tests rely on. The World owns the object; the reference is good until the object is
// destroyed.
GameObject& addMesh(World& world, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                    glm::vec3 position) {
    GameObject& o = world.createObject("Mesh");
    o.transform().setPosition(position);
    o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

TEST_F(RendererTest, ClearsToTheCameraColour) {
    addCamera({0.2f, 0.4f, 0.6f, 1});
    Image img = frame();
    ASSERT_EQ(img.width, size().x);
    ASSERT_EQ(img.height, size().y);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. near() compares red, green and blue only, so
    // alpha is not checked here or in the tests below.
    for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, img.height - 1}, {img.width / 2, img.height / 2}})
        EXPECT_TRUE(near(px(img, x, y), {51, 102, 153, 255})) << x << "," << y;
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0);
}

TEST_F(RendererTest, LitTexturedDiscFillsTheCentreOnly) {
    addCamera({0, 0, 0, 1});
    // A 2 × 2 texture with a red texel at each corner of the disc's uv square.
    const uint8_t tex[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    auto material = Material::create("Standard");
    material->setTexture(Texture::fromPixels(2, 2, tex));
    material->setColor({1, 1, 1, 1});
    addMesh(*world, Mesh::create(Mesh::disc(2.f)), material, {0, 0, 0});
    Image img = frame();
    // Lighting scales the texel's red, so the test sets bounds rather than an exact colour. Little
    // green shows that the texture was used, since the material's own colour is white.
    const glm::ivec4 centre = px(img, img.width / 2, img.height / 2);
    EXPECT_GT(centre.r, 100) << "the lit red disc covers the centre";
    EXPECT_LT(centre.g, 30);
    for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
        EXPECT_TRUE(near(px(img, x, y), {0, 0, 0, 255})) << "corner " << x << "," << y;

    // The light counts: turning it away from the camera's side darkens the disc to its ambient part.
    renderer->setAmbient(glm::vec3(0.1f));
    renderer->setDefaultLight({0, 0, -1}, glm::vec3(1));
    // A tenth of full red is about 26 of 255, well below half of the 100 or more required above.
    const int dark = px(frame(), img.width / 2, img.height / 2).r;
    EXPECT_LT(dark, centre.r / 2);
}

TEST_F(RendererTest, TransparentQuadInFrontBlendsOverOpaque) {
    addCamera({0, 0, 0, 1});
    auto opaque = Material::create("Unlit/Texture");
    opaque->setColor({0, 0, 1, 1});
    auto glass = Material::create("Unlit/UnlitAlphaWithFade");
    glass->setColor({1, 0, 0, 0.5f});
    // Added first but nearer: sorting puts it after the opaque one.
    addMesh(*world, Mesh::create(Mesh::quad({3, 3})), glass, {0, 0, -1});
    // The camera stands at z = -10, so this quad is 12 away and the glass 9. Blending gives 0.5
    // red + 0.5 blue, or (128, 0, 128). Drawn in the order added, the glass would mix with the
    // black clear colour instead.
    addMesh(*world, Mesh::create(Mesh::quad({6, 6})), opaque, {0, 0, 2});
    Image img = frame();
    EXPECT_TRUE(near(px(img, img.width / 2, img.height / 2), {128, 0, 128, 255}, 4))
        << "half red over blue";
    // Fading to nothing leaves the blue alone; every user of the material sees it at once.
    glass->setColor({1, 0, 0, 0});
    EXPECT_TRUE(near(px(frame(), img.width / 2, img.height / 2), {0, 0, 255, 255}));
}

TEST_F(RendererTest, ABackdropIsCoveredByTheSceneWhereverItStands) {
    Camera& cam = addCamera({0, 0, 0, 1});
    auto colour = [](glm::vec4 c, bool backdrop = false) {
        auto m = Material::create("Unlit/Texture");
        m->setColor(c);
        m->setBackdrop(backdrop);
        return m;
    };
    // The backdrop stands nearest of all; the scene still draws over it and
    // keeps its own depth order (the far blue quad is added last).
    addMesh(*world, Mesh::create(Mesh::quad({20, 20})), colour({1, 0, 0, 1}, true), {0, 0, -5});
    // Half a unit to each side of the middle, so x = 0 hits it and x = 1 misses it.
    addMesh(*world, Mesh::create(Mesh::quad({1, 1})), colour({0, 1, 0, 1}), {0, 0, 0});
    // One unit further back, its half width of 1.5 looks like 1.5 × 10 / 11, about 1.36, on the
    // plane z = 0. The point x = 1 used below therefore lies on it.
    addMesh(*world, Mesh::create(Mesh::quad({3, 3})), colour({0, 0, 1, 1}), {0, 0, 1});
    Image img = frame();
    // Turns a world x on the plane z = 0 into a pixel column. The row is the middle one, so there
    // is no need to flip y.
    auto at = [&](float worldX) { return px(img, int(cam.worldToScreen({worldX, 0, 0}).x), img.height / 2); };
    EXPECT_TRUE(near(at(0), {0, 255, 0, 255})) << "the near quad";
    EXPECT_TRUE(near(at(1.f), {0, 0, 255, 255})) << "the far quad round it";
    // The backdrop is 5 from the camera and the quads are 10 and 11. If it kept its depth like any
    // other mesh, it would hide both of them.
    EXPECT_TRUE(near(px(img, 1, 1), {255, 0, 0, 255})) << "the backdrop behind both";
}

TEST_F(RendererTest, ABackdropCoveringTheViewStandsInForTheColourClear) {
    addCamera({1, 0, 0, 1});  // red; at 10 from z = 0 the view is 8.66 × 11.55 there
    struct Case {
        const char* what;
        glm::vec2 size;
        float z, turnAboutView;
        bool covers;
    };
    // The view is about 4.33 × 5.77 from middle to edge. A square turned by 45 degrees covers a
    // point when |x| + |y| is at most half its side times √2. The screen's corner needs 10.1: side
    // 12 reaches 8.5 and fails, side 16 reaches 11.3 and covers. At z = 1200 the view is about
    // 1400 high, so the 4000 quad is large enough and only the far plane rules it out.
    const Case cases[] = {
        {"fills the view", {12, 12}, 0, 0, true},
        {"narrower than the view", {8, 12}, 0, 0, false},
        {"shorter than the view", {20, 8}, 0, 0, false},
        {"behind the camera", {12, 12}, -20, 0, false},
        {"beyond the far plane", {4000, 4000}, 1200, 0, false},
        {"turned, its corners short of the screen's", {12, 12}, 0, 45, false},
        {"turned and large enough", {16, 16}, 0, 45, true},
    };
    // Both ends of the gradient are the same green, so the covering quad is one flat colour
    // wherever it is sampled.
    auto look = Material::create("Unlit/Gradient");
    look->setColor("_ColorV0", {0, 1, 0, 1});
    look->setColor("_ColorV1", {0, 1, 0, 1});
    look->setBackdrop(true);
    for (const Case& c : cases) {
        // Both buffers of the window hold red corners first, so a pixel the
        // backdrop missed would show.
        frame();
        // The second frame reaches the other buffer; with one alone, a skipped clear could go
        // unnoticed.
        frame();
        GameObject& b = addMesh(*world, Mesh::create(Mesh::quad(c.size)), look, {0, 0, c.z});
        // The camera looks along z, so turning about z spins the quad within the view.
        b.transform().setLocalEulerAngles({0, 0, c.turnAboutView});
        const Image img = frame();
        // Leaving out the clear is right only when the backdrop reaches every pixel. The count
        // shows the decision and the corners below show whether it was sound.
        EXPECT_EQ(renderer->lastFrameStats().colourCleared, !c.covers) << c.what;
        const glm::ivec4 want = c.covers ? glm::ivec4(0, 255, 0, 255) : glm::ivec4(255, 0, 0, 255);
        // Corners are the last points to be covered, and each of the quads that falls short misses
        // all four.
        for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
            EXPECT_TRUE(near(px(img, x, y), want)) << c.what << ": corner " << x << "," << y;
        // Gone before the next case, whose first two frames must show nothing but the red clear.
        world->destroyImmediate(b);
    }
}

TEST_F(RendererTest, OnlyOpaqueClosedMeshesHaveTheirBackFacesCulled) {
    addCamera({0, 0, 0, 1});
    auto opaque = Material::create("Standard");
    auto glass = Material::create("Unlit/UnlitAlphaWithFade");
    glass->setColor({1, 1, 1, 0.5f});
    // What counts is the sign of the scale's product. (1, -1, -1) gives +1, a half turn that keeps
    // the winding, so culling stays on. (-1, 1, 1) gives -1, a mirror image whose front faces look
    // like back faces, so culling would remove the wrong side. Through glass the far faces can be
    // seen, so they have to be drawn.
    const struct {
        const char* what;
        MeshData shape;
        std::shared_ptr<Material> look;
        glm::vec3 scale;
        bool culled;
    } cases[] = {
        {"a box", Mesh::box({2, 2, 2}), opaque, {1, 1, 1}, true},
        {"a box turned over", Mesh::box({2, 2, 2}), opaque, {1, -1, -1}, true},
        {"a cylinder", Mesh::cylinder(1, 1), opaque, {1, 1, 1}, true},
        {"a flat disc, lit from either side", Mesh::disc(1), opaque, {1, 1, 1}, false},
        {"a mirrored box, its faces the other way round", Mesh::box({2, 2, 2}), opaque, {-1, 1, 1}, false},
        {"a see-through box", Mesh::box({2, 2, 2}), glass, {1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        GameObject& o = addMesh(*world, Mesh::create(c.shape), c.look, {0, 0, 0});
        o.transform().setLocalScale(c.scale);
        o.transform().setLocalEulerAngles({30, 40, 0});  // three faces of a box towards the camera
        const Image img = frame();
        // One object makes one call, so the count is 1 or 0.
        EXPECT_EQ(renderer->lastFrameStats().culledCalls, c.culled ? 1 : 0) << c.what;
        EXPECT_GT(px(img, img.width / 2, img.height / 2).r, 20) << c.what << ": its near side shows";
        world->destroyImmediate(o);
    }
}

TEST_F(RendererTest, CullingBackFacesLeavesThePictureAsItWas) {
    addCamera({0, 0, 0, 1});
    auto look = Material::create("Standard");
    look->setColor({0.8f, 0.5f, 0.3f, 1});
    // Each shape once closed, once with a stray triangle far off screen that
    // leaves it open (so drawn with every face), in the same place.
    auto opened = [](MeshData m) {
        // Taken before the positions grow: a mesh of n corners gets its new ones at n, n + 1 and n
        // + 2.
        const auto base = uint32_t(m.positions.size());
        m.positions.insert(m.positions.end(), {{100, 100, 0}, {101, 100, 0}, {100, 101, 0}});
        // Normals and uvs grow by the same three entries, keeping one of each per position.
        m.normals.insert(m.normals.end(), 3, glm::vec3(0, 0, -1));
        m.uvs.insert(m.uvs.end(), 3, glm::vec2(0));
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        return m;
    };
    const MeshData shapes[] = {Mesh::box({1.5f, 1, 2}), Mesh::cylinder(0.8f, 0.6f, 24),
                               Mesh::wheelPart(2, 8, 0.7f, 1.6f, 0.4f)};
    Image pictures[2];
    // The first pass draws the closed shapes with culling, the second the opened ones without it.
    for (int open = 0; open < 2; ++open) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 3; ++i) {
            auto mesh = Mesh::create(open ? opened(shapes[i]) : shapes[i]);
            // The shapes stand at x = -2.5, 0 and 2.5, and each is turned differently, so many
            // face directions are tried in a single picture.
            made.push_back(&addMesh(*world, mesh, look, {float(i - 1) * 2.5f, float(i % 2) - 0.5f, float(i)}));
            made.back()->transform().setLocalEulerAngles({35.f + 20 * float(i), -50.f + 45 * float(i), 10});
        }
        pictures[open] = frame();
        EXPECT_EQ(renderer->lastFrameStats().culledCalls, open ? 0 : 3);
        // Both passes use the same places, so the first set has to go before the second is drawn.
        for (GameObject* o : made) world->destroyImmediate(*o);
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
    // Compares every byte with no tolerance. One back face that had been visible would change some
    // pixel.
    EXPECT_TRUE(pictures[0].rgba == pictures[1].rgba) << "the culled back faces were all hidden";
}

TEST_F(RendererTest, AGradientRunsAlongTheMeshsVAndTakesTheColourAsATint) {
    Camera& cam = addCamera({0, 0, 0, 1});
    auto look = Material::create("Unlit/Gradient");
    look->setColor("_ColorV0", {0, 0, 1, 1});  // blue along the quad's bottom edge (v = 0)
    look->setColor("_ColorV1", {1, 0, 0, 1});  // red along its top
    look->setColor({1, 1, 0.5f, 1});
    look->setTexture(Texture::white());  // ignored: the gradient samples nothing
    look->setBackdrop(true);
    addMesh(*world, Mesh::create(Mesh::quad({2, 2})), look, {0, 0, 0});
    Image img = frame();
    // Screen y counts from the bottom, so bottom is the smaller value.
    const float bottom = cam.worldToScreen({0, -1, 0}).y, top = cam.worldToScreen({0, 1, 0}).y;
    const int x = int(cam.worldToScreen({0.25f, 0, 0}).x);
    for (const float along : {0.125f, 0.5f, 0.75f}) {
        // Colour is worked out at the pixel's centre, so v is taken there too. In a view 128
        // pixels high the quad spans about 22.2 rows from 52.9. A point 0.125 along lands in row
        // 55, whose centre at 55.5 has v = 0.117. Using 0.125 itself would be off by about 2
        // levels, and up to 6 in other rows, more than the tolerance.
        const float row = std::floor(bottom + along * (top - bottom));  // pixels from the bottom
        const float v = (row + 0.5f - bottom) / (top - bottom);
        const glm::vec4 want = glm::mix(glm::vec4(0, 0, 1, 1), glm::vec4(1, 0, 0, 1), v) * glm::vec4(1, 1, 0.5f, 1);
        // Image rows count from the top, hence the flip. Halfway up, the mix of blue and red times
        // the tint is (0.5, 0, 0.25).
        EXPECT_TRUE(near(px(img, x, img.height - 1 - int(row)), glm::ivec4(glm::round(want * 255.f)), 2)) << "v " << v;
    }
    EXPECT_TRUE(near(px(img, 1, 1), {0, 0, 0, 255})) << "the clear colour round the quad";
}

TEST_F(RendererTest, SharedMaterialColourShowsOnEveryUser) {
    addCamera({0, 0, 0, 1});
    auto shared = Material::create("Unlit/Texture");
    auto quad = Mesh::create(Mesh::quad({2, 2}));
    GameObject& left = addMesh(*world, quad, shared, {-1.5f, 0, 0});
    addMesh(*world, quad, shared, {1.5f, 0, 0});
    left.getComponent<MeshRenderer>()->setColor({0, 1, 0, 1});  // acts on the shared material
    Image img = frame();
    const int y = img.height / 2;
    // A sixth of the width is 16 of 96 pixels, about 1.44 units at this distance, so both samples
    // fall near the middle of the quads at ±1.5.
    const auto leftPx = px(img, img.width / 2 - img.width / 6, y), rightPx = px(img, img.width / 2 + img.width / 6, y);
    EXPECT_TRUE(near(leftPx, {0, 255, 0, 255}));
    EXPECT_TRUE(near(rightPx, {0, 255, 0, 255}));
}

TEST_F(RendererTest, ManyMeshesSharingAMaterialTakeFewDrawCalls) {
    addCamera({0, 0, 0, 1});
    auto material = Material::create("Standard");
    auto other = Material::create("Standard");
    auto box = Mesh::create(Mesh::box(glm::vec3(0.2f)));
    // A grid of 20 × 10 boxes whose materials alternate, 100 each. Neighbours in creation order
    // never share a material, so the renderer has to group them to reach two calls.
    for (int i = 0; i < 200; ++i)
        addMesh(*world, box, i % 2 ? material : other, {float(i % 20) * 0.3f - 3, float(i / 20) * 0.3f - 1.5f, 0});
    frame();
    const RenderStats& s = renderer->lastFrameStats();
    EXPECT_EQ(s.objects, 200);
    EXPECT_EQ(s.drawCalls, 2) << "one instanced call per material and mesh";
    EXPECT_EQ(s.triangles, 200 * 12);
    // A box has 12 triangles and so 36 indices. Corners shared between triangles are counted each
    // time they are used.
    EXPECT_EQ(s.vertices, 200 * 36) << "each index of each instance counts";
    std::printf("200 meshes, 2 materials: %d draw calls\n", s.drawCalls);
}

TEST_F(RendererTest, RenderersSharingAMeshShowTheirOwnPartOfTheTexture) {
    Camera& cam = addCamera({0, 0, 0, 1});
    // Left texel red, right texel green; the second quad's uvs are mirrored.
    const uint8_t tex[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    auto material = Material::create("Unlit/Texture");
    material->setTexture(Texture::fromPixels(2, 1, tex));
    auto quad = Mesh::create(Mesh::quad({2, 2}));
    addMesh(*world, quad, material, {-1.5f, 0, 0});
    GameObject& mirrored = addMesh(*world, quad, material, {1.5f, 0, 0});
    glm::mat3 flip(1);
    // The matrix is stored by columns and acts on (u, v, 1): the first column negates u and the
    // third adds 1, giving 1 - u. The left edge of the mirrored quad, at u = 0.05, therefore reads
    // the texture at 0.95, its green side.
    flip[0] = {-1, 0, 0};
    flip[2] = {1, 0, 1};
    mirrored.getComponent<MeshRenderer>()->setUvTransform(flip);
    Image img = frame();
    // The uv transforms differ, yet the two still share a call, so the transform has to travel
    // with each instance and not with the material.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1) << "one mesh, one material: one call";
    auto at = [&](float worldX) { return px(img, int(cam.worldToScreen({worldX, 0, 0}).x), img.height / 2); };
    const glm::ivec4 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // Near each quad's edges, where bilinear sampling reads one texel alone.
    EXPECT_TRUE(near(at(-2.4f), red)) << "plain quad, low u";
    EXPECT_TRUE(near(at(-0.6f), green)) << "plain quad, high u";
    EXPECT_TRUE(near(at(0.6f), green)) << "mirrored quad, low u shows the right texel";
    EXPECT_TRUE(near(at(2.4f), red));
}

TEST_F(RendererTest, LineStripDrawsItsSegmentsAndLoopCloses) {
    addCamera({0, 0, 0, 1});
    GameObject& o = world->createObject("Path");
    o.transform().setPosition({0, 0, 0});
    LineRenderer& line = o.addComponent<LineRenderer>();
    // About two pixels wide at this distance, enough for the pixel under a point on the line to be
    // filled.
    line.width = 0.2f;
    line.lineColor = {1, 1, 0, 1};
    // A square in the object's space, moved right by the object.
    line.setPositions({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
    Camera& cam = *Camera::main();
    // Finds the pixel of a world point in a given picture, turning the y counted from the bottom
    // into a row counted from the top.
    auto at = [&](glm::vec3 p, const Image& img) {
        const glm::vec3 s = cam.worldToScreen(p);
        return px(img, int(s.x), img.height - 1 - int(s.y));
    };
    Image open = frame();
    EXPECT_TRUE(near(at({0, -2, 0}, open), {255, 255, 0, 255})) << "bottom edge";
    EXPECT_TRUE(near(at({2, 0, 0}, open), {255, 255, 0, 255})) << "right edge";
    // Four points make three segments: bottom, right and top. The left side from the last point
    // back to the first appears only with loop.
    EXPECT_TRUE(near(at({-2, 0, 0}, open), {0, 0, 0, 255})) << "open strip: no closing edge";
    EXPECT_EQ(renderer->lastFrameStats().vertices, 8) << "two strip points a corner";
    EXPECT_TRUE(near(at({0, 0, 0}, open), {0, 0, 0, 255})) << "inside stays clear";
    line.loop = true;
    EXPECT_TRUE(near(at({-2, 0, 0}, frame()), {255, 255, 0, 255})) << "loop closes the square";
    o.transform().setPosition({1, 0, 0});
    // Moving the object by 1 takes the left edge from x = -2 to x = -1.
    EXPECT_TRUE(near(at({-1, 0, 0}, frame()), {255, 255, 0, 255})) << "local points follow the object";
}

TEST_F(RendererTest, SpriteIsDrawnTinted) {
    addCamera({0, 0, 0, 1});
    GameObject& o = world->createObject("Sprite");
    SpriteRenderer& s = o.addComponent<SpriteRenderer>();
    s.size = {2, 2};
    // No texture is set, so the tint alone decides the colour.
    s.tint = {0, 1, 1, 1};
    Image img = frame();
    EXPECT_TRUE(near(px(img, img.width / 2, img.height / 2), {0, 255, 255, 255}));
    o.setActive(false);
    // The frame after setActive(false) shows the clear colour, so nothing of the sprite is kept
    // from the frame before.
    EXPECT_TRUE(near(px(frame(), img.width / 2, img.height / 2), {0, 0, 0, 255})) << "inactive: not drawn";
}

TEST_F(RendererTest, SceneDrawsTheSameAfterTheBatchChangedState) {
    addCamera({0, 0, 0, 1});
    auto m = Material::create("Unlit/Texture");
    m->setColor({1, 0, 0, 1});
    addMesh(*world, Mesh::create(Mesh::box(glm::vec3(3))), m, {0, 0, 0});
    const glm::ivec4 before = px(frame(), size().x / 2, size().y / 2);
    Batch2D batch;
    batch.begin({10, 10});  // a different viewport, blending on, depth off
    // Drawn between two frames, outside the renderer, so what it leaves set in GL is still there
    // when the next frame starts.
    batch.drawRect(nullptr, {0, 0}, {5, 5}, {0, 1, 0, 0.5f});
    batch.end();
    // The middle pixel lies outside a 10 × 10 viewport, so a leftover viewport would leave the box
    // missing there. The match is exact because nothing in the scene changed.
    EXPECT_EQ(px(frame(), size().x / 2, size().y / 2), before);
}

TEST_F(RendererTest, ParticlesAreDrawnAsBillboards) {
    addCamera({0, 0, 0, 1});
    GameObject& o = world->createObject("Burst");
    ParticleEmitter& e = o.addComponent<ParticleEmitter>();
    e.clear();
    // Without speed or gravity the particles stay on the emitter while the frame moves time on.
    // Equal start and end values keep their size and colour the same at whatever age they are
    // drawn.
    e.speedMin = e.speedMax = 0;
    e.gravity = glm::vec3(0);
    e.startSize = e.endSize = 2;
    e.startColor = e.endColor = {0, 1, 0, 1};
    e.burst(3);
    Image img = frame();
    EXPECT_GT(px(img, img.width / 2, img.height / 2).g, 200) << "a soft dot, solid at its middle";
    EXPECT_TRUE(near(px(img, 0, 0), {0, 0, 0, 255}));
    // Three particles in the burst, still a single call.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1) << "one call per emitter";
}

// A point on the plane z = 0 and the place where it should appear, as a fraction so that the
// window's size does not matter.
struct ScreenCase {
    glm::vec3 world;
    glm::vec2 screenFraction;  // of the screen, from the bottom-left
};

TEST_F(RendererTest, WorldToScreenAndBackAgree) {
    Camera& cam = addCamera();
    cam.fieldOfView = 60;
    const glm::vec2 s(size());
    // Half of the 60 degree view at a distance of 10 is 10 × tan 30°, about 5.77 units up. The
    // width follows from the window's shape.
    const float halfH = 10 * std::tan(glm::radians(30.f)), halfW = halfH * s.x / s.y;
    const ScreenCase cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f}},
        {{halfW, 0, 0}, {1.f, 0.5f}},       // x right is screen right
        {{0, halfH, 0}, {0.5f, 1.f}},       // y up is screen up
        {{-halfW, -halfH, 0}, {0.f, 0.f}},  // bottom-left corner
    };
    for (const ScreenCase& c : cases) {
        const glm::vec3 p = cam.worldToScreen(c.world);
        EXPECT_NEAR(p.x, c.screenFraction.x * s.x, 0.01f * s.x);
        EXPECT_NEAR(p.y, c.screenFraction.y * s.y, 0.01f * s.y);
        // z is the depth along the view direction, not the straight distance: the bottom-left
        // corner is about 12.3 away and still gives 10. screenToWorld needs this depth to find the
        // point again.
        EXPECT_NEAR(p.z, 10.f, 1e-3f);
        const glm::vec3 back = cam.screenToWorld(p);
        EXPECT_NEAR(glm::distance(back, c.world), 0.f, 1e-3f);
        const Ray ray = cam.screenToWorldRay(glm::vec2(p));
        // Two directions of length 1 have a cross product of zero when they are parallel, so the
        // ray runs along the line from the camera to the point.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(c.world - glm::vec3(0, 0, -10)))), 0.f, 1e-3f);
    }
    // Looking at a point from the side keeps the convention: the point lands in the middle.
    cam.transform().setPosition({10, 0, 0});
    // Called after the move, since the direction to the target depends on where the camera stands.
    cam.transform().lookAt({0, 0, 0});
    const glm::vec3 p = cam.worldToScreen({0, 0, 0});
    EXPECT_NEAR(p.x, s.x / 2, 0.5f);
    EXPECT_NEAR(p.y, s.y / 2, 0.5f);
}

TEST(RendererHeadless, KeepsItsComponentsAndDrawsNothing) {
    // A context still open from another test would make the checks below meaningless, so the test
    // stops here in that case.
    ASSERT_FALSE(gl::hasContext());
    World world;
    // There is no window to ask, so the screen size comes from the input. Its width of 720 puts
    // the middle at the 360 expected below.
    world.input().setScreenSize({720, 1280});
    Renderer& r = world.addSystem(std::make_unique<Renderer>(world, nullptr));
    GameObject& camObj = world.createObject("Camera");
    Camera& cam = camObj.addComponent<Camera>();
    GameObject& o = world.createObject("Mesh");
    // Meshes and materials can be created without a context, so game code does not have to ask
    // first whether graphics exist.
    o.addComponent<MeshRenderer>(Mesh::create(Mesh::disc(1)), Material::create("Standard"));
    o.addComponent<LineRenderer>().setPositions({{0, 0, 0}, {1, 0, 0}});
    // The file does not exist, so the sprite is left with a null texture and the frames have to
    // cope with that.
    o.addComponent<SpriteRenderer>().texture = Texture::loadPng("/nonexistent/sprite.png");
    for (int i = 0; i < 3; ++i) world.runFrame(1.f / 60.f);
    EXPECT_FALSE(r.hasGraphics());
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0);
    // The camera has no tag here, yet it is found as the main one.
    EXPECT_EQ(Camera::main(), &cam);
    EXPECT_NEAR(cam.worldToScreen({0, 0, 10}).x, 360.f, 1e-3f) << "camera maths work without graphics";
    EXPECT_TRUE(captureScreen().empty());
    // With nothing to capture, saving reports failure through its result.
    EXPECT_FALSE(captureScreenPng(::testing::TempDir() + "/headless.png"));
}

}  // namespace
}  // namespace pw::test
