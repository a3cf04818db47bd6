// Screen structure: construction, metrics, sizing and layout, notifications and the
// references an item's removal drops. Painting is in ScreenPaint.cpp, input in
// ScreenInput.cpp; the parts it is made of each have their own files.
#include "ui/Screen.h"

#include "platform/ShellServices.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "ui/AnimationTicker.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/ScreenHost.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"
#include "util/CaughtError.h"

namespace {

int gScreenCounter = 1;

}  // namespace

Screen*& currentPopupScreen() {
    static Screen* popup = nullptr;
    return popup;
}

bool isWithinItem(const Item* item, const Item* root) {
    for (; item; item = item->parent)
        if (item == root) return true;
    return false;
}

Screen::Screen(const plat::WString& title, Style* s, bool withContent)
    : ticker(std::make_unique<AnimationTicker>()),
      column(*this),
      infoLine(*this),
      menu(*this),
      softKeys(*this),
      progressStrip(*this),
      keypads(*this),
      keyBindings(*this),
      plainBackground(std::make_unique<Background>()) {
    this->title = title;
    titleBarHeight = uiMetrics().titleBarHeight;
    screenId = ++gScreenCounter;
    background = plainBackground.get();
    if (withContent) {
        ownContent = std::make_unique<Container>(true);
        content = ownContent.get();
        content->screen = this;
    }
    style = s;
}

Screen::Screen(const plat::WString& title, bool withContent)
    : Screen(title, nullptr, withContent) {}

Screen::~Screen() {
    ticker->clear();
    if (currentPopupScreen() == this) currentPopupScreen() = nullptr;
    content = nullptr;
    ownContent.reset();
    header.reset();
}

void initScreenMetrics(int width, int height) {
    int fontHeight = stringHeight(u"GetFont", getDefaultFont());
    if (fontHeight <= 0) fontHeight = getDefaultFont()->textExtent(u"GetFont").cy;
    uiMetrics().compute(width, height, fontHeight);
    makeStatusBar();
    if (StatusBar* bar = statusBarItem()) bar->setTime(plat::currentTime());
}

void Screen::applyStyle(Style* s) {
    style = s;
    if (!s) return;
    background = s->background.get();
    border = s->border.get();
    marginLeft = uiScaled(s->marginLeft);
    marginTop = uiScaled(s->marginTop);
    marginRight = uiScaled(s->marginRight);
    marginBottom = uiScaled(s->marginBottom);
    if (content) content->applyStyle(s, true);
    int f = s->layout;
    alignVCenter = (f & LAYOUT_VCENTER) == LAYOUT_VCENTER;
    alignBottom = !alignVCenter && (f & LAYOUT_BOTTOM);
    alignHCenter = (f & LAYOUT_CENTER) != 0;
    alignRight = (f & LAYOUT_RIGHT) && !(f & LAYOUT_CENTER);
    autoWidth = (f & LAYOUT_SHRINK) != 0;
    autoHeight = (f & LAYOUT_AUTO_HEIGHT) != 0;
    menuForeground = plat::COLORREF(s->getIntProperty(StylePropertyId::MenuFontColor).value_or(0));
    if (auto c = s->getIntProperty(StylePropertyId::StatusBackground))
        statusBackground = plat::COLORREF(*c);
    if (auto c = s->getIntProperty(StylePropertyId::StatusFontColor))
        statusForeground = plat::COLORREF(*c);
}

void Screen::setBarsShown(bool shown) {
    barsShown = shown;
    availableHeight = shown ? fullHeight - 2 * titleBarHeight : fullHeight;
}

void Screen::setSize(int w, int h) {
    if (w == 0 || h == 0) return;
    width = w;
    fullHeight = availableHeight = lastHeight = h;
    if (style) applyStyle(style.get());
    softKeys.updateSoftKeyLabels();
    setBarsShown(true);
    softKeys.layoutStrip();
    layout(0, 0, width, availableHeight);
    laidOut = true;
    infoLine.placeMarquee();
    if (StatusBar* bar = statusBarItem()) bar->layout(width, width);
}

void Screen::sizeChanged(int w, int h) {
    if (w == width && h == lastHeight) return;
    lastHeight = h;
    width = w;
    availableHeight = h;
    if (content) content->requestFullInit();
    column.invalidateScrollBar();
    if (header) header->requestFullInit();
    ticker->stop();
    setSize(w, h);
}

void Screen::layout(int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    // A content that overflows is measured once more without the scroll bar's width. An
    // item measured in the pass can turn the bar row above the soft keys on or off (a
    // table's button strip), which changes the content's room: then the pass runs again,
    // at most once more, as the row's state is then settled.
    for (int pass = 0; pass < 2; ++pass) {
        int row = infoLine.getInfoLineHeight();
        while (!column.layoutPass(x, y, w, h)) {
        }
        if (infoLine.getInfoLineHeight() == row) break;
    }
    relayoutNeeded = false;
    // The first interactive item a page focuses by itself can lie below the view: Enter
    // must not follow what the user has not seen.
    if (content) content->loseFocusOutOfView();
}

void Screen::setTitle(const plat::WString& text) {
    titleText = text;
    if (laidOut && isShown()) layout(0, 0, width, availableHeight);
}

void Screen::setHeaderItem(Item* item) {
    if (item != header.get()) header.reset(item);
    if (header) header->screen = this;
    if (laidOut) layout(0, 0, width, availableHeight);
}

Item* Screen::getFocusedItem() const {
    return content ? content->getFocusedItem() : nullptr;
}

Item* Screen::findItemById(plat::WStringView id) const {
    return content ? content->findById(id) : nullptr;
}

void Screen::invalidateLayout() {
    if (header) header->requestFullInit();
    if (content) content->requestFullInit();
    laidOut = false;
}

void Screen::noteContentResized() {
    if (autoWidth || autoHeight) relayoutNeeded = true;
}

void Screen::startAnimation() {
    if (!ticker) ticker = std::make_unique<AnimationTicker>();
    ticker->start();
}

void Screen::showNotify() {
    try {
        if (plat::Window* sip = plat::findWindow(u"MS_SIPBUTTON", std::nullopt)) {
            sip->show(plat::SW_HIDE);
            plat::SipInfo info = plat::sipGetInfo();
            if (info.flags != 0) {
                info.flags = 0;
                plat::sipSetInfo(info);
            }
        }
        if (eventListener && !showScript.empty()) {
            FormShowEvent e(u"Form", showScript);
            eventListener->handleEvent(&e);
        }
        // A notification for the current page while it is shown changes nothing; a page
        // shown again after another (going back) tells its items again, so that they ask
        // for their data and register for it once more.
        ScreenHost* host = screenHost();
        if (host && host->isCurrentPageScreen(this) && isShown() && itemsNotified) return;
        itemsNotified = true;
        progressStrip.clearProgress();
        infoLine.hide();
        softKeys.clearStripPress();
        if (MarqueeBand* marquee = infoLine.getMarquee()) marquee->showNotify();
        const plat::Rect& r = displayRect();
        if (!laidOut) setSize(r.width(), r.height());
        if (content) content->showNotify();
        if (laidOut) {
            Container* shownMenu = menu.shownMenu();
            Container* target = shownMenu ? shownMenu : content;
            int w = r.width() - marginLeft - marginRight;
            if (target && !target->isLayoutValid) target->layout(w, w);
        }
    } catch (...) {
        // A failing item ends the notification; the screen is still shown.
        logCaughtError("showing the screen's items failed");
    }
}

void Screen::hideNotify(Displayable*, bool) {
    itemsNotified = false;
    if (ScreenHost* host = screenHost()) host->screenHidden(this);
    if (MarqueeBand* marquee = infoLine.getMarquee()) marquee->hideNotify();
    if (content) content->hideNotify();
    ticker->stop();
    progressStrip.clearProgress();
    softKeys.clearStripPress();
}

void Screen::tick() {}

void Screen::forgetItem(Item* item) {
    column.forgetItem(item);
    keypads.forgetItem(item);
    menu.forgetItem(item);
    infoLine.forgetItem(item);
}
