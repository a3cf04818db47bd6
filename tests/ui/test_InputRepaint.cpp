// What a key repaints: a focus move the two items, a key the focused item uses that item,
// with the soft-key bar when its labels change; a scroll or a new layout the whole screen.
// Each time the back buffer must then be what a whole repaint paints.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "ui/Background.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/Form.h"

using namespace uitest;

namespace {

constexpr int VK_UP = 0x26, VK_DOWN = 0x28;

// A shown form of boxes that look otherwise when focused, at the same size.
struct Boxes {
    explicit Boxes(std::vector<int> heights) {
        form = std::make_unique<Form>(u"t", plainStyle());
        form->getContent()->focusedStyle = plainStyle();
        Style* lit = plainStyle();
        lit->background = std::make_shared<ColorBackground>(0x0000FF);
        for (int h : heights) {
            auto* b = new BoxItem(50, h, BUTTON);
            b->focusedStyle = lit;
            form->append(b);
            boxes.push_back(b);
        }
        env.show(form.get());
    }
    void key(int vk) {
        form->keyPressed(vk);
        form->keyReleased(vk);
    }
    std::pair<int, int> paints() const {
        return {env.display.getScreenPaints(), env.display.getItemPaints()};
    }
    // The back buffer equals a whole repaint of the screen.
    void expectWholeRepaintLooksTheSame() {
        const plat::Bitmap shown = *env.display.getBackBuffer();
        env.display.repaintNow();
        const plat::Bitmap& whole = *env.display.getBackBuffer();
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += shown.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }

    ToolkitEnv env;
    std::unique_ptr<Form> form;
    std::vector<BoxItem*> boxes;
};

TEST(InputRepaint, AFocusMoveRepaintsTheTwoItemsAlone) {
    Boxes b({30, 30, 30});
    ASSERT_TRUE(b.boxes[0]->isFocused);
    auto [screens, parts] = b.paints();
    b.key(VK_DOWN);
    ASSERT_TRUE(b.boxes[1]->isFocused);
    EXPECT_EQ(b.paints().first, screens);
    EXPECT_GT(b.paints().second, parts);
    b.expectWholeRepaintLooksTheSame();
    std::tie(screens, parts) = b.paints();
    b.key(VK_UP);
    ASSERT_TRUE(b.boxes[0]->isFocused);
    EXPECT_EQ(b.paints().first, screens);
    b.expectWholeRepaintLooksTheSame();
}

TEST(InputRepaint, AKeyTheFocusedItemUsesRepaintsIt) {
    Boxes b({30, 30});
    b.boxes[0]->takeKeys = true;
    const int before = b.boxes[0]->paints;
    const int otherBefore = b.boxes[1]->paints;
    const int screens = b.paints().first;
    b.key(VK_DOWN);
    EXPECT_TRUE(b.boxes[0]->isFocused);  // it kept the key
    EXPECT_EQ(b.paints().first, screens);
    EXPECT_GT(b.boxes[0]->paints, before);
    EXPECT_EQ(b.boxes[1]->paints, otherBefore);  // the other box was not painted again
}

TEST(InputRepaint, AScrollOrALayoutChangeRepaintsTheScreen) {
    // Boxes taller than the screen: moving the focus down to the last one scrolls.
    Boxes b({120, 120, 120});
    int screens = b.paints().first;
    b.key(VK_DOWN);
    b.key(VK_DOWN);
    ASSERT_NE(b.form->column.getScrollOffset(), 0);
    EXPECT_GT(b.paints().first, screens);
    b.expectWholeRepaintLooksTheSame();
    // A key that makes the focused item taller changes the layout.
    b.boxes[2]->takeKeys = true;
    screens = b.paints().first;
    b.boxes[2]->setSize(50, 200);
    b.form->keyPressed(VK_UP);
    EXPECT_GT(b.paints().first, screens);
    b.expectWholeRepaintLooksTheSame();
}

TEST(InputRepaint, ALabelThatChangesRepaintsTheSoftKeys) {
    Boxes b({30, 30});
    Command back(u"返回", Command::BACK, 1);
    b.boxes[1]->addCommand(&back);  // the right soft key while the second box has the focus
    const int screens = b.paints().first;
    b.key(VK_DOWN);
    EXPECT_EQ(plat::toUtf8(b.form->softKeys.getRightLabel()), "返回");
    EXPECT_EQ(b.paints().first, screens);
    b.expectWholeRepaintLooksTheSame();
    const int afterCheck = b.paints().first;  // the check's own whole repaint
    b.key(VK_UP);
    EXPECT_EQ(plat::toUtf8(b.form->softKeys.getRightLabel()), "");
    EXPECT_EQ(b.paints().first, afterCheck);
    b.expectWholeRepaintLooksTheSame();
}

}  // namespace
