#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Button.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "tests/fixtures/engine/MemoryTexture.h"

namespace engine {
namespace {

// Tests compare textures by pointer, which tells the pictures apart even though all of them have
// the same size.
Texture* cached(const std::string& name) {
    return TextureCache::getInstance()->getTextureForKey(name);
}

// A window-sized layer that claims every touch that reaches it, without swallowing, and
// writes each began it hears into the journal
Layer* listeningLayer(std::vector<std::string>& journal) {
    Layer* layer = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    // Keeps a reference to the journal, which therefore has to outlive the layer.
    listener->onTouchBegan = [&journal](Touch*, Event*) {
        journal.push_back("layer");
        return true;
    };
    // Ties the listener to the layer's place in the scene, so that widgets in front of it are
    // offered the touch first.
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

class WidgetTest : public ::testing::Test {
protected:
    // The pictures are put in place first, as the derived fixtures and the tests create widgets
    // from these names.
    WidgetTest() {
        addMemoryTexture("normal.png", 100, 50);
        addMemoryTexture("pressed.png", 100, 50);
        addMemoryTexture("disabled.png", 100, 50);
        scene = Scene::create();
        layer = listeningLayer(journal);
        scene->addChild(layer);
    }

    // Kept out of the constructor so that a test can add its widgets before the scene runs.
    void start() { harness.runScene(scene); }

    // Declared before harness so that it is destroyed after it, since callbacks in the running
    // scene write to it.
    std::vector<std::string> journal;
    TestHarness harness;
    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

// Menu

class MenuTest : public WidgetTest {
protected:
    // The journal knows an item by its tag alone, so items that can be hit in the same test need
    // different tags.
    MenuItemImage* item(const std::string& name, int tag) {
        MenuItemImage* made =
            MenuItemImage::create("normal.png", "pressed.png", "disabled.png", [this](Ref* sender) {
                auto* node = static_cast<Node*>(sender);
                journal.push_back("item " + std::to_string(node->getTag()));
            });
        made->setName(name);
        made->setTag(tag);
        return made;
    }
};

TEST_F(MenuTest, SitsAtTheWindowCentreSoItemPositionsAreOffsetsFromIt) {
    MenuItemImage* a = item("a", 1);
    a->setPosition(-450, 330);
    Menu* menu = Menu::create(a, nullptr);
    layer->addChild(menu);
    start();

    EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
    EXPECT_EQ(menu->getContentSize(), Size(1024, 768));
    // Item positions count from the menu's position, not from a corner of its window-sized area:
    // 512 - 450 = 62 and 384 + 330 = 714.
    EXPECT_EQ(a->convertToWorldSpaceAR(Vec2()), Vec2(62, 714));

    // Half of a 100 x 50 picture is 50 x 25, so this point is one unit inside a corner of the
    // item.
    harness.tap({62 + 49, 714 - 24});
    EXPECT_EQ(journal, std::vector<std::string>{"item 1"}) << "swallowed: the layer hears nothing";
}

TEST_F(MenuTest, CreatesFromAListEndingWithNullOrFromAVector) {
    Menu* listed = Menu::create(item("a", 1), item("b", 2), nullptr);
    EXPECT_EQ(listed->getChildrenCount(), 2u);
    Menu* fromVector =
        Menu::create(std::vector<MenuItem*>{item("a", 1), item("b", 2), item("c", 3)});
    EXPECT_EQ(fromVector->getChildrenCount(), 3u);
    // No items at all still gives a menu, not a null pointer.
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, OnlyEnabledVisibleItemsUnderTheFingerTakeTheTouch) {
    // Two items on the same spot: the top one (added last) is tried first
    MenuItemImage* below = item("below", 1);
    // Neither item is given a position, so both sit at the menu's own, the window centre (512,
    // 384).
    MenuItemImage* above = item("above", 2);
    Menu* menu = Menu::create(below, above, nullptr);
    layer->addChild(menu);
    start();
    // The second point is 188 to the right of the centre, well past the items' half width of 50.
    const Vec2 onItems(512, 384), outside(700, 600);

    // Each row gives all four flags, because the items and the menu are shared and would otherwise
    // keep the state of the row before.
    struct Case {
        const char* what;
        bool aboveEnabled, aboveVisible, belowEnabled, menuVisible;
        Vec2 at;
        std::vector<std::string> heard;
    } cases[] = {
        {"the top item", true, true, true, true, onItems, {"item 2"}},
        {"a disabled item is passed over", false, true, true, true, onItems, {"item 1"}},
        {"an invisible item is passed over", true, false, true, true, onItems, {"item 1"}},
        {"none left: the touch goes on", false, false, false, true, onItems, {"layer"}},
        {"a hidden menu takes nothing", true, true, true, false, onItems, {"layer"}},
        {"a tap outside every item goes on", true, true, true, true, outside, {"layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        above->setEnabled(c.aboveEnabled);
        above->setVisible(c.aboveVisible);
        below->setEnabled(c.belowEnabled);
        menu->setVisible(c.menuVisible);
        journal.clear();
        harness.tap(c.at);
        EXPECT_EQ(journal, c.heard);
    }
}

TEST_F(MenuTest, ShowsTheSelectedPictureWhilePressedAndActivatesOnlyWhenLiftedOver) {
    MenuItemImage* a = item("a", 7);
    layer->addChild(Menu::create(a, nullptr));
    start();
    // Joins the names of all visible pictures, so two shown at once give a text such as
    // "normalselected" and fail the comparison.
    auto shown = [&] {
        std::string s;
        if (a->getNormalImage()->isVisible()) s += "normal";
        if (a->getSelectedImage()->isVisible()) s += "selected";
        if (a->getDisabledImage()->isVisible()) s += "disabled";
        return s;
    };
    const Vec2 on(512, 384), off(900, 100);
    EXPECT_EQ(shown(), "normal");

    harness.touchDown(on);
    EXPECT_EQ(shown(), "selected");
    harness.touchMove(off);
    EXPECT_EQ(shown(), "normal");
    // Leaving the item does not end the press: coming back selects it again, and lifting there
    // still activates it.
    harness.touchMove(on);
    EXPECT_EQ(shown(), "selected");
    harness.touchUp(on);
    EXPECT_EQ(shown(), "normal");
    EXPECT_EQ(journal, std::vector<std::string>{"item 7"});

    journal.clear();
    harness.touchDown(on);
    harness.touchMove(off);
    harness.touchUp(off);
    EXPECT_TRUE(journal.empty()) << "released away from the item";

    // Without a move nothing has deselected the item, so the menu must test the place of the lift
    // itself and not rely on what was last selected.
    harness.touchDown(on);
    harness.touchUp(off);
    EXPECT_TRUE(journal.empty()) << "lifted elsewhere without a move";

    a->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");
}

// A press taken away (the app leaving, a popup opening) chooses nothing: the item shows its
// normal picture again and the finger's later lift over it does not activate it
TEST_F(MenuTest, ACancelledPressActivatesNothingAndShowsTheNormalPicture) {
    MenuItemImage* a = item("a", 7);
    layer->addChild(Menu::create(a, nullptr));
    start();
    const Vec2 on(512, 384);
    harness.touchDown(on);
    ASSERT_TRUE(a->getSelectedImage()->isVisible());
    Director::getInstance()->getEventDispatcher()->cancelActiveTouch();
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_FALSE(a->getSelectedImage()->isVisible());
    harness.touchUp(on);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    MenuItemImage* a = MenuItemImage::create("normal.png", "normal.png", [&](Ref* sender) {
        auto* item = static_cast<Node*>(sender);
        // The menu goes while it is still handling this touch. The line after this one reads the
        // lambda's own capture, so the item holding the lambda has to stay alive until the call
        // returns.
        item->getParent()->removeFromParent();
        journal.push_back("removed");
    });
    layer->addChild(Menu::create(a, nullptr));
    start();
    harness.tap({512, 384});
    // Runs on past the removal, so that a stale pointer to the menu kept for a later frame would
    // be used within this test.
    harness.advanceFrames(2);
    EXPECT_EQ(journal, std::vector<std::string>{"removed"});
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(MenuTest, AMissingPictureBecomesAPlaceholderAndIsLoggedOnce) {
    // Both states ask for the same missing name, so the single log line expected below shows that
    // the second request stays silent.
    MenuItemImage* a = MenuItemImage::create("no-such.png", "no-such.png");
    layer->addChild(Menu::create(a, nullptr));
    start();
    auto* normal = static_cast<Sprite*>(a->getNormalImage());
    ASSERT_NE(normal->getTexture(), nullptr);
    EXPECT_TRUE(normal->getTexture()->isPlaceholder());
    // The item takes its size from the normal picture, and a placeholder is no exception.
    EXPECT_EQ(a->getContentSize(), normal->getContentSize());
    EXPECT_EQ(harness.countLog("TextureCache: missing picture no-such.png"), 1u);
}

// Button

using Type = Button::TouchEventType;

const char* name(Type type) {
    // With no default label, a compiler can warn when a new event type lacks a case. The return
    // after the switch is reached only by a value that has none.
    switch (type) {
        case Type::Began:
            return "began";
        case Type::Moved:
            return "moved";
        case Type::Ended:
            return "ended";
        case Type::Canceled:
            return "canceled";
    }
    return "?";
}

class ButtonTest : public WidgetTest {
protected:
    ButtonTest() {
        button = Button::create("normal.png", "pressed.png", "disabled.png");
        // The position is the middle of the 100 x 50 picture, so the button covers 450 to 550
        // across and 375 to 425 up.
        button->setPosition(500, 400);
        button->addTouchEventListener([this](Ref* sender, Type type) {
            EXPECT_EQ(sender, button);
            journal.push_back(name(type));
        });
        layer->addChild(button);
        start();
    }

    Button* button = nullptr;
};

TEST_F(ButtonTest, EndedOnlyWhenLiftedOverItOtherwiseCanceled) {
    const Vec2 centre(500, 400), edge(549, 424), away(800, 100);
    struct Case {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        std::vector<std::string> heard;
    } cases[] = {
        {"a tap", centre, {}, centre, {"began", "ended"}},
        {"moves inside", centre, {edge, centre}, edge, {"began", "moved", "moved", "ended"}},
        {"dragged away", centre, {away}, away, {"began", "moved", "canceled"}},
        {"away and back", centre, {away, centre}, centre, {"began", "moved", "moved", "ended"}},
        {"lifted away without a move", centre, {}, away, {"began", "canceled"}},
        {"a touch that begins elsewhere", away, {centre}, centre, {"layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        harness.touchDown(c.down);
        for (Vec2 m : c.moves) harness.touchMove(m);
        harness.touchUp(c.up);
        EXPECT_EQ(journal, c.heard);
    }

    journal.clear();
    harness.touchDown(centre);
    harness.touchCancel(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "canceled"})) << "a cancelled touch";

    // Taken away while held over it, it shows unpressed and the later lift reaches nothing
    journal.clear();
    harness.touchDown(centre);
    ASSERT_EQ(button->getCurrentTexture(), cached("pressed.png"));
    Director::getInstance()->getEventDispatcher()->cancelActiveTouch();
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));
    harness.touchUp(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "canceled"})) << "taken away";
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileHeldOverIt) {
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));
    harness.touchDown({500, 400});
    EXPECT_EQ(button->getCurrentTexture(), cached("pressed.png"));
    // Looks at the last batch drawn, to show that the new picture reaches the draw list and not
    // just the getter.
    EXPECT_EQ(harness.drawList().batches().back().texture, cached("pressed.png"));
    harness.touchMove({800, 100});
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));
    harness.touchMove({500, 400});
    EXPECT_EQ(button->getCurrentTexture(), cached("pressed.png"));
    harness.touchUp({500, 400});
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));

    button->setBright(false);
    EXPECT_EQ(button->getCurrentTexture(), cached("disabled.png"));
    // The button was not disabled before this, only dimmed, so setEnabled has to restore the
    // picture even when the enabled state does not change.
    button->setEnabled(true);
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));
    button->setEnabled(false);
    EXPECT_EQ(button->getCurrentTexture(), cached("disabled.png"));
}

TEST_F(ButtonTest, WithoutPressedOrDisabledPicturesTheNormalOneShows) {
    // Loads over the three pictures set by the fixture, whose pressed and disabled ones must not
    // linger.
    button->loadTextures("normal.png", "");
    harness.touchDown({500, 400});
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));
    harness.touchUp({500, 400});
    button->setEnabled(false);
    EXPECT_EQ(button->getCurrentTexture(), cached("normal.png"));
}

TEST_F(ButtonTest, HiddenDisabledOrUntouchableButtonsLetTheTouchGoOn) {
    // The first row has every condition met and each later row turns off exactly one, so a failure
    // points at a single check.
    struct Case {
        const char* what;
        bool visible, enabled, touchEnabled, layerVisible;
        std::vector<std::string> heard;
    } cases[] = {
        {"takes and swallows it", true, true, true, true, {"began", "ended"}},
        {"invisible", false, true, true, true, {"layer"}},
        {"disabled", true, false, true, true, {"layer"}},
        {"touch disabled", true, true, false, true, {"layer"}},
        {"inside a hidden parent", true, true, true, false, {"layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->setVisible(c.visible);
        button->setEnabled(c.enabled);
        button->setTouchEnabled(c.touchEnabled);
        // A hidden layer still listens; only the button checks what is drawn
        layer->setVisible(c.layerVisible);
        journal.clear();
        harness.tap({500, 400});
        EXPECT_EQ(journal, c.heard);
    }
}

TEST_F(ButtonTest, HitTestsItsOwnContentInWorldSpace) {
    // Inside a moved, scaled parent the button covers 200 x 100 about (300 + 2 * 50, 200 + 2 * 40)
    Node* holder = Node::create();
    holder->setPosition(300, 200);
    holder->setScale(2);
    layer->addChild(holder);
    // The parent's reference goes with the removal; this one keeps the button alive until holder
    // takes it.
    RefPtr<Button> keep(button);
    button->removeFromParentAndCleanup(false);
    button->setPosition(50, 40);
    holder->addChild(button);

    // The centre is (400, 280) and the doubled half size 100 x 50, so the button reaches from 300
    // to 500 and from 230 to 330. Apart from the centre, the points lie one unit inside or outside
    // an edge.
    struct Case {
        Vec2 at;
        bool hits;
    } cases[] = {
        {{400, 280}, true},  {{301, 231}, true},  {{499, 329}, true},
        {{299, 280}, false}, {{501, 280}, false}, {{400, 331}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(button->hitTest(c.at), c.hits);
        journal.clear();
        harness.tap(c.at);
        // A hit writes ended after began, so only the first entry is compared.
        EXPECT_EQ(journal.front(), c.hits ? "began" : "layer");
    }
}

TEST_F(ButtonTest, AHandlerMayRemoveTheButtonAsItIsPressed) {
    button->addTouchEventListener([this](Ref* sender, Type type) {
        journal.push_back(name(type));
        // Removed in the middle of the press, so the lift that follows has lost its target. The
        // test does not use button after this, as the layer no longer holds it.
        static_cast<Node*>(sender)->removeFromParent();
    });
    harness.touchDown({500, 400});
    harness.advanceFrames(1);
    harness.touchUp({500, 400});
    harness.advanceFrames(1);
    // Whether the lift adds another entry is left open; the test asks only that the press was
    // heard and the button is gone.
    EXPECT_EQ(journal.front(), "began");
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, GlobalZOrderPutsAButtonAboveLaterSiblingsForTouches) {
    // A second button drawn later but with a lower global z lies beneath the first
    Button* beneath = Button::create("normal.png");
    beneath->setPosition(500, 400);
    beneath->addTouchEventListener([this](Ref*, Type type) {
        // Writes its own word, so a touch that reached this button could not be mistaken for one
        // on the other.
        if (type == Type::Began) journal.push_back("beneath");
    });
    layer->addChild(beneath);
    // Both buttons cover the same area and this one was added first, so without the higher value
    // the later sibling would be offered the touch first.
    button->setGlobalZOrder(2000);
    harness.tap({500, 400});
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "ended"}));
}

}  // namespace
}  // namespace engine
