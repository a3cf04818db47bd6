// A form that uses every painter and both layout views, painted by the real display and
// written to "painters_screenshot.png" in the working folder for a look by eye.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Form.h"
#include "ui/GradientBackground.h"
#include "ui/ImageBackground.h"
#include "ui/ImageCache.h"
#include "ui/ItemView.h"
#include "ui/StringItem.h"

using namespace uitest;

namespace {

// Every sample shares these margins and paddings, so the rows differ by painter, layout and text
// colour alone. Either painter may be null, which leaves that part out.
Style* look(std::shared_ptr<Background> bg, std::shared_ptr<Border> border, int layout = 0x800,
            plat::COLORREF text = 0xFFFFFF) {
    return new Style(2, 2, 1, 1, 4, 4, 2, 2, 1, 2, layout, text, std::nullopt, nullptr,
                     std::move(bg), std::move(border));
}

// The first argument of StringItem stays empty; the sample's text is the second one.
StringItem* text(const char16_t* s, Style* style) {
    return new StringItem(u"", s, style);
}

// A null view or a column count of 0 means the property is not set at all, rather than set to an
// empty value. The rows container below passes only a view and the grid only a column count.
Container* viewContainer(std::shared_ptr<ItemView> view, int columns) {
    auto* s = new Style(2, 2, 1, 1, 0, 0, 0, 0, 2, 2, 0x800, 0, std::nullopt, nullptr,
                        std::make_shared<ColorBackground>(0x303030), nullptr);
    if (view) s->setProperty(StylePropertyId::View, std::move(view));
    if (columns) s->setProperty(StylePropertyId::Columns, StyleIntValue{columns});
    return new Container(u"", false, s, -1);
}

// Counts exact matches only. Pixels are converted to COLORREF first, since the bitmap keeps its
// channels in another order; blended shades, as at smoothed text edges or inside a gradient, do
// not count.
int countColour(const plat::Bitmap& b, plat::COLORREF c) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += plat::Bitmap::fromPixel(b.pixel(x, y)) == c;
    return n;
}

// The program folder is pointed at a temporary one, so the device path of the tile resolves to the
// file written here. That file must exist before the form is painted. The inner block ends the
// form and the environment before the cache is cleared and the folder is reset.
TEST(Screenshot, FormWithEveryPainterAndLayoutView) {
    testsupport::TempDir dir;
    plat::setProgramFolder(dir.path());
    plat::Bitmap checker(16, 16);
    // Squares of 4 pixels: at (0, 0) the sum is 0 and gives 0x8B0000, at (4, 0) it is 1 and gives
    // 0x00A5FF, at (4, 4) it is 2 and gives 0x8B0000 again. Both colours are looked for in the
    // final picture.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            checker.setPixel(x, y,
                             plat::Bitmap::toPixel((x / 4 + y / 4) % 2 ? 0x00A5FF : 0x8B0000));
    testsupport::writeHostFile(dir / "QD Resource/tile.png", "");
    // Overwrites the empty file just made at the same path. A failure stops the test here, as the
    // ImageBackground sample would have no picture to show.
    ASSERT_TRUE(plat::writePng(checker, dir / "QD Resource/tile.png"));
    {
        ToolkitEnv env(240, 400);  // tall enough to show every row
        Form form(u"painters", createFormStyle().get());
        form.append(
            text(u"ColorBackground, LineBorder", look(std::make_shared<ColorBackground>(0xCC6633),
                                                      std::make_shared<LineBorder>(0xFFFFFF, 1))));
        form.append(text(u"GradientBackground, RoundBorder",
                         look(std::make_shared<GradientBackground>(0x000080, 0x00D0FF),
                              std::make_shared<RoundBorder>(0xFFFFFF, 2, 8, 8))));
        form.append(
            text(u"SplitGradient, DashedBorder",
                 look(createDefaultSplitGradient(), std::make_shared<DashedBorder>(0x00FFFF, 1))));
        form.append(text(
            u"BevelBackground",
            look(std::make_shared<BevelBackground>(0x808080, 0xF0F0F0, 0x202020, 2), nullptr)));
        form.append(text(u"FrameBackground",
                         look(std::make_shared<FrameBackground>(0x225522, 0x55FF55, 3), nullptr)));
        form.append(text(u"RoundRect 圆角",
                         look(std::make_shared<RoundRectBackground>(0x993399, 12, 12), nullptr)));
        form.append(text(u"RoundTop, UnderlineBorder",
                         look(std::make_shared<RoundTopBackground>(0x336699, 12, 12),
                              std::make_shared<UnderlineBorder>(0x0000FF, 2))));
        // The path is written in the device's form, with backslashes and the program's folder
        // first; it names the same tile.png as the host path above.
        form.append(text(u"ImageBackground 图片",
                         look(std::make_shared<ImageBackground>(
                                  u"\\QD Pilot\\QD Resource\\tile.png", ImageBackground::kTile),
                              std::make_shared<LineBorder>(0, 1))));
        // Four items with different layout flags share this view: two plain ones, one that expands
        // and one that is centred and ends its row.
        Container* rows = viewContainer(std::make_shared<MIDP2LayoutView>(), 0);
        rows->add(text(u"MIDP2", look(std::make_shared<ColorBackground>(0x006600), nullptr, 0)));
        rows->add(text(u"rows", look(std::make_shared<ColorBackground>(0x660000), nullptr, 0)));
        rows->add(text(u"expand",
                       look(std::make_shared<ColorBackground>(0x000066), nullptr, LAYOUT_EXPAND)));
        rows->add(text(u"centred", look(std::make_shared<ColorBackground>(0x666600), nullptr,
                                        LAYOUT_CENTER | LAYOUT_NEWLINE_AFTER)));
        form.append(rows);
        // Five cells in three columns fill one row and leave the second with two cells, so an
        // incomplete last row is drawn too.
        Container* grid = viewContainer(nullptr, 3);
        for (const char16_t* s : {u"grid", u"of", u"three", u"列", u"五"})
            grid->add(text(s, look(std::make_shared<ColorBackground>(0x505050),
                                   std::make_shared<LineBorder>(0xA0A0A0, 1), 0)));
        form.append(grid);
        env.show(&form);
        // A reference to the display's own buffer, not a copy, so it is used only while env is
        // alive.
        const plat::Bitmap& shot = *env.display.getBackBuffer();
        std::string error;
        // Written to the working folder and not to the temporary one, so that the picture can
        // still be opened after the test.
        ASSERT_TRUE(plat::writePng(shot, "painters_screenshot.png", &error)) << error;
        // Each painter left its own colours on the screen.
        for (plat::COLORREF c :
             {0xCC6633u, 0x000080u, 0xA18389u, 0xF0F0F0u, 0x55FF55u, 0x993399u, 0x336699u,
              0x0000FFu, 0x00A5FFu, 0x8B0000u, 0x006600u, 0x000066u, 0x505050u}) {
            // The limit of 20 keeps a few stray pixels from passing for a painted area. For the
            // two-colour gradient only its end colour 0x000080 is searched, because the shades
            // between are not fixed here.
            EXPECT_GT(countColour(shot, c), 20) << std::hex << c;
        }
    }
    // Pictures loaded through the temporary folder must not outlive it in the cache, where a later
    // test could meet them under the same device path.
    clearImageCache();
    plat::setProgramFolder("");
}

}  // namespace
