// getComponent finds components by their own class, by a base class they
// extend and by an interface they implement, in the order they were added.
#include "engine/object/Colorable.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

class Shape : public Component {
public:
    virtual int corners() const = 0;
};

class Square : public Behaviour<Square, Shape> {
public:
    int corners() const override { return 4; }
};

class Triangle : public Behaviour<Triangle, Shape> {
public:
    int corners() const override { return 3; }
};

// Extends a concrete component, and carries an interface beside Component.
class PaintedSquare : public Behaviour<PaintedSquare, Square>, public Colorable {
public:
    glm::vec4 paint{1};
    glm::vec4 color() const override { return paint; }
    void setColor(glm::vec4 c) override { paint = c; }
};

class Plain : public Behaviour<Plain> {};

}  // namespace

TEST(ComponentLookup, FindsByClassBaseAndInterface) {
    World world;
    GameObject& g = world.createObject("g");
    Plain& plain = g.addComponent<Plain>();
    Triangle& triangle = g.addComponent<Triangle>();
    PaintedSquare& painted = g.addComponent<PaintedSquare>();

    EXPECT_EQ(g.getComponent<Plain>(), &plain);
    EXPECT_EQ(g.getComponent<Shape>(), &triangle) << "the first component that is a Shape";
    EXPECT_EQ(g.getComponent<Square>(), &painted) << "a class extending Square is a Square";
    EXPECT_EQ(g.getComponent<PaintedSquare>(), &painted);
    EXPECT_EQ(g.getComponent<Colorable>(), static_cast<Colorable*>(&painted));
    EXPECT_EQ(g.getComponent<Component>(), &plain);
    EXPECT_EQ(g.getComponents<Shape>(), (std::vector<Shape*>{&triangle, &painted}));

    setObjectColor(&g, {0, 1, 0, 1});
    EXPECT_EQ(painted.paint, glm::vec4(0, 1, 0, 1)) << "the interface pointer reaches the right object";
}

TEST(ComponentLookup, AnswersStayRightAsMoreClassesAppear) {
    World world;
    GameObject& a = world.createObject("a");
    a.addComponent<Plain>();
    // The look-ups learn about Plain first, then meet classes they have not seen.
    EXPECT_EQ(a.getComponent<Shape>(), nullptr);
    EXPECT_EQ(a.getComponent<Colorable>(), nullptr);
    GameObject& b = world.createObject("b");
    Square& square = b.addComponent<Square>();
    PaintedSquare& painted = b.addComponent<PaintedSquare>();
    EXPECT_EQ(b.getComponent<Shape>(), &square);
    EXPECT_EQ(b.getComponent<Colorable>(), static_cast<Colorable*>(&painted));
    EXPECT_EQ(b.getComponent<Triangle>(), nullptr);
    EXPECT_EQ(a.getComponent<Shape>(), nullptr);
    EXPECT_NE(square.typeIndex(), painted.typeIndex());
}
