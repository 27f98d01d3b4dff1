/*
 * Builds the obstacle creator template in code, together with the four obstacle kinds and the path
 * circle it refers to. Small helpers make a tagged body under a template's root, then give it a
 * mesh and a collider, and each kind function combines them at its own distance and size. Sizes
 * and distances are in the creator's units, before its own scale. The last function creates the
 * kinds in order and hands them to OstacleCreator as handles.
 */
#include "game/scenes/ObstacleTemplates.h"

#include "engine/physics/Collider.h"
#include "engine/render/Assets.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Names.h"
#include "game/core/WheelTemplates.h"
#include "game/play/OstacleCreator.h"
#include "game/screens/CircularLineRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace {

constexpr const char* kObstacleTag = kRingPartObstacleTag;
constexpr float kBodyHeight = 0.3f;
constexpr float kInnerDistance = OstacleCreator::kInnerPathRadius;
constexpr float kOrbDistance = 2.3f;

/// The lit look of an obstacle: its top's texture (the art generator's), lit as the wheel is.
std::shared_ptr<pw::Material> look(const char* texture) {
    auto m = pw::Material::create("Standard");
    m->setTexture(pw::Assets::texture(texture));
    return m;
}

/// A cylinder standing on the up axis (the mesh's own axis is z).
std::shared_ptr<pw::Mesh> post(float radius, float height) {
    pw::MeshData data = pw::Mesh::cylinder(radius, height, 32);
    const glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    for (glm::vec3& p : data.positions) p = turn * p;
    // The normals need the same turn as the positions, or the post would be lit as if it still lay
    // on its side.
    for (glm::vec3& n : data.normals) n = turn * n;
    return pw::Mesh::create(std::move(data));
}

pw::GameObject& body(pw::World& world, pw::GameObject& obstacle, const std::string& name, glm::vec3 at) {
    pw::GameObject& b = world.createObject(name, &obstacle.transform());
    // The tag goes on the child that carries the collider; the template's root stays untagged.
    b.setTag(kObstacleTag);
    b.transform().setLocalPosition(at);
    return b;
}

pw::GameObject& boxBody(pw::World& world, pw::GameObject& obstacle, const std::string& name, glm::vec3 at,
                        glm::vec3 size, const std::shared_ptr<pw::Material>& material) {
    pw::GameObject& b = body(world, obstacle, name, at);
    b.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::box(size)), material);
    // Mesh and collider share one size, so a body is hit exactly where it is seen.
    b.addComponent<pw::BoxCollider>(size);
    return b;
}

pw::GameObject& block(pw::World& world) {
    pw::GameObject& o = world.createTemplate("ObstacleBlock");
    boxBody(world, o, "Block", {-kInnerDistance, 0, 0}, {0.26f, kBodyHeight, 0.36f},
            look("Obstacles/Block"));
    return o;
}

pw::GameObject& orb(pw::World& world) {
    pw::GameObject& o = world.createTemplate("ObstacleOrb");
    // A little inside the inner path: the outer ring's 1.8 times must stay clear of the launch point.
    pw::GameObject& b = body(world, o, "Orb", {-kOrbDistance, 0, 0});
    b.addComponent<pw::MeshRenderer>(post(0.2f, kBodyHeight), look("Obstacles/Orb"));
    // At mid-height the sphere's outline matches the post's circle of radius 0.2.
    b.addComponent<pw::SphereCollider>(0.2f);
    return o;
}

pw::GameObject& twin(pw::World& world) {
    pw::GameObject& o = world.createTemplate("ObstacleTwin");
    auto green = look("Obstacles/Twin");
    const glm::vec3 cube{0.22f, kBodyHeight, 0.22f};
    // The cubes' inner faces are at z = -0.09 and 0.09, leaving a gap of 0.18, or 0.108 once the
    // creator's scale applies.
    boxBody(world, o, "Left", {-kInnerDistance, 0, -0.2f}, cube, green);
    boxBody(world, o, "Right", {-kInnerDistance, 0, 0.2f}, cube, green);
    return o;
}

pw::GameObject& spoke(pw::World& world) {
    pw::GameObject& o = world.createTemplate("ObstacleSpoke");
    // From just inside the inner path to just outside the outer one.
    const float from = OstacleCreator::kInnerPathRadius - 0.2f;
    const float to = OstacleCreator::kOuterPathRadius + 0.2f;
    // With paths at 2.5 and 3.1 the bar runs from 2.3 to 3.3: length 1, centred at x = -2.8.
    boxBody(world, o, "Spoke", {-(from + to) / 2, 0, 0}, {to - from, kBodyHeight, 0.16f},
            look("Obstacles/Spoke"));
    return o;
}

pw::GameObject& pathIndicator(pw::World& world) {
    pw::GameObject& path = world.createTemplate("PathIndicator");
    // The circle is drawn in the object's x-y plane; a quarter turn about x lays it flat, just below the
    // bodies.
    path.transform().setLocalPosition({0, -kBodyHeight / 2, 0});
    path.transform().setLocalEulerAngles({90, 0, 0});
    auto& line = path.addComponent<pw::LineRenderer>();
    line.width = 0.025f;
    line.lineColor = {1, 1, 1, 0.35f};
    auto& circle = path.addComponent<CircularLineRenderer>();
    circle.segments = 96;
    circle.line = pw::Handle<pw::LineRenderer>(&line);
    return path;
}

}  // namespace

pw::GameObject& buildObstacleCreatorTemplate(pw::World& world) {
    pw::GameObject& creator = world.createTemplate("ObstaclesCreator");
    creator.setTag(kObstaclesCreatorTag);
    creator.transform().setLocalScale(glm::vec3(kObstacleCreatorScale));
    auto& c = creator.addComponent<OstacleCreator>();
    // The order sets the kind: kind n is element n - 1 of the list. The assertion below catches a
    // changed count but not a changed order.
    pw::GameObject* kinds[] = {&block(world), &orb(world), &twin(world), &spoke(world)};
    static_assert(std::size(kinds) == kObstacleTemplateCount);
    for (pw::GameObject* k : kinds) c._ListOfObstacles.emplace_back(k);
    c.PathIndicator = pw::Handle<pw::GameObject>(&pathIndicator(world));
    return creator;
}
