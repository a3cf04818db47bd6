// Screen structure: construction, metrics, sizing and layout, notifications, the info line
// and the progress strip. Painting is in ScreenPaint.cpp, input in ScreenInput.cpp,
// commands, menu and keypads in ScreenCommands.cpp.
#include "ui/Screen.h"

#include <algorithm>

#include "platform/ShellServices.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "ui/AnimationTicker.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/InlineContainer.h"
#include "ui/ScreenHost.h"
#include "ui/ScrollBar.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"
#include "util/CaughtError.h"

namespace {

int gScreenCounter = 1;

// Hands a command back to the screen that fired it.
class ScreenCommandAdapter : public CommandListener {
  public:
    void commandAction(Command* cmd, Displayable* source) override {
        if (source) source->commandAction(cmd, source);
    }
};

}  // namespace

Screen*& currentPopupScreen() {
    static Screen* popup = nullptr;
    return popup;
}

Screen::Screen(const plat::WString& title, Style* s, bool withContent) {
    this->title = title;
    init(s, withContent);
}

Screen::Screen(const plat::WString& title, bool withContent) {
    this->title = title;
    init(nullptr, withContent);
}

void Screen::init(Style* s, bool withContent) {
    titleBarHeight = uiMetrics().titleBarHeight;
    progressStripHeight = uiScaled(3);
    screenId = ++gScreenCounter;
    plainBackground = std::make_unique<Background>();
    background = plainBackground.get();
    ticker = std::make_unique<AnimationTicker>();
    scrollBar = std::make_unique<ScrollBar>();
    scrollBar->screen = this;
    if (widgetFactory().createCharKeypad) charKeypad = widgetFactory().createCharKeypad(this);
    if (withContent) {
        content = new Container(true);
        content->screen = this;
    }
    style = s;
    commandAdapter = std::make_unique<ScreenCommandAdapter>();
}

Screen::~Screen() {
    ticker->clear();
    scrollBar->screen = nullptr;
    scrollBar.reset();
    charKeypad.reset();
    codeKeypad.reset();
    if (currentPopupScreen() == this) currentPopupScreen() = nullptr;
    delete content;
    content = nullptr;
    menu.reset();
    strip.reset();
    previousStrip.reset();
    delete header;
    header = nullptr;
    if (marquee) marquee->hideNotify();
    delete marquee;
    marquee = nullptr;
}

void Screen::initMetrics(int width, int height) {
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
    updateSoftKeyLabels();
    setBarsShown(true);
    if (strip) strip->layout(width, width);
    layout(0, 0, width, availableHeight);
    laidOut = true;
    if (marquee)
        marquee->setBand(0, fullHeight - titleBarHeight - uiMetrics().lineHeight, 0,
                         width - infoLineTotal);
    if (StatusBar* bar = statusBarItem()) bar->layout(width, width);
}

void Screen::sizeChanged(int w, int h) {
    if (w == width && h == lastHeight) return;
    lastHeight = h;
    width = w;
    availableHeight = h;
    if (content) content->requestFullInit();
    scrollBar->isLayoutValid = false;
    if (header) header->requestFullInit();
    ticker->stop();
    setSize(w, h);
}

void Screen::layout(int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    // A content that overflows is measured once more without the scroll bar's width.
    while (!layoutPass(x, y, w, h)) {
    }
    relayoutNeeded = false;
    // The first interactive item a page focuses by itself can lie below the view: Enter
    // must not follow what the user has not seen.
    if (content) content->loseFocusOutOfView();
}

bool Screen::layoutPass(int x, int y, int w, int h) {
    int bw = border ? border->insets() : 0;
    int T = titleBarHeight;
    headerHeight = 0;
    if (header) {
        header->relativeX = marginLeft;
        header->relativeY = 0;
        int hw = width - marginLeft - marginRight - 2 * bw;
        headerHeight = header->getItemHeight(hw, hw);
    }
    int cw = w - marginLeft - marginRight - 2 * bw;
    contentX = x + marginLeft + bw;
    contentY = y + marginTop + bw + T + headerHeight;
    int vh = h - marginTop - marginBottom - 2 * bw - headerHeight - getInfoLineHeight();
    contentWidth = cw;
    visibleHeight = vh;  // known to items that fit themselves to it while measured
    if (content) {
        scrollBar->setVisibleHeight(vh);
        int sb = scrollBar->fullWidth ? 0 : scrollBar->barWidth;
        if (content->getItemHeight(cw - sb, cw - sb) > vh) {
            contentWidth = cw - sb;
            if (scrollBar->fullWidth) {
                scrollBar->fullWidth = false;
                content->requestFullInit();
                return false;
            }
            scrollBar->fullWidth = true;
        }
    }
    visibleHeight = vh;
    if (content) content->setScrollHeight(vh);
    return true;
}

void Screen::setTitle(const plat::WString& text) {
    titleText = text;
    if (laidOut && isShown()) layout(0, 0, width, availableHeight);
}

void Screen::setHeaderItem(Item* item) {
    if (item != header) delete header;
    header = item;
    if (header) header->screen = this;
    if (laidOut) layout(0, 0, width, availableHeight);
}

void Screen::setMarqueeItem(MarqueeBand* item) {
    delete exchangeMarqueeItem(item);
}

MarqueeBand* Screen::exchangeMarqueeItem(MarqueeBand* item) {
    if (item == marquee) return nullptr;
    MarqueeBand* old = marquee;
    bool shown = isShown();
    if (old && shown) old->hideNotify();
    marquee = item;
    if (marquee) {
        marquee->screen = this;
        if (laidOut)
            marquee->setBand(0, fullHeight - titleBarHeight - uiMetrics().lineHeight, 0,
                             width - infoLineTotal);
        if (shown) marquee->showNotify();
    }
    // The band's line comes or goes: the content's height changes.
    if (laidOut && !old != !item) relayoutNeeded = true;
    return old;
}

Item* Screen::getFocusedItem() const {
    return content ? content->getFocusedItem() : nullptr;
}

Item* Screen::findItemById(plat::WStringView id) const {
    return content ? content->findById(id) : nullptr;
}

int Screen::getScrollOffset() const {
    return content ? content->getScrollYOffset() : 0;
}

void Screen::setScrollOffset(int offset, bool smooth) {
    if (content) content->setScrollYOffset(offset, smooth);
}

void Screen::invalidateLayout() {
    if (header) header->requestFullInit();
    if (content) content->requestFullInit();
    laidOut = false;
}

void Screen::noteContentResized() {
    if (autoWidth || autoHeight) relayoutNeeded = true;
}

plat::Rect Screen::reserveInfoLineWidth(Item* item, int w) {
    auto it = std::find_if(infoLineReservations.begin(), infoLineReservations.end(),
                           [item](const auto& r) { return r.first == item; });
    if (it != infoLineReservations.end()) {
        infoLineTotal -= it->second;
        infoLineReservations.erase(it);
    }
    int before = infoLineTotal;
    if (w > 0) infoLineReservations.emplace_back(item, w);
    infoLineTotal += std::max(0, w);
    infoLineShown = infoLineTotal > 0;
    int T = titleBarHeight, L = uiMetrics().lineHeight;
    // Each reservation lies left of the ones made before it.
    return plat::Rect{width - before - w, fullHeight - T - L, width - before, fullHeight - T};
}

int Screen::getInfoLineHeight() const {
    return marquee || infoLineShown ? uiMetrics().lineHeight : 0;
}

void Screen::startAnimation() {
    if (!ticker) ticker = std::make_unique<AnimationTicker>();
    ticker->start();
}

void Screen::stopAnimation() {
    if (ticker) ticker->stop();
}

void Screen::setInfoText(const plat::WString& text) {
    if (!plat::equalsNoCase(text, infoText)) infoText = text;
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
        clearProgress();
        infoLineShown = false;
        stripPressed = false;
        if (marquee) marquee->showNotify();
        const plat::Rect& r = displayRect();
        if (!laidOut) setSize(r.width(), r.height());
        if (content) content->showNotify();
        if (laidOut) {
            Container* target = menuOpen && menu ? menu.get() : content;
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
    if (marquee) marquee->hideNotify();
    if (content) content->hideNotify();
    ticker->stop();
    clearProgress();
    stripPressed = false;
}

void Screen::tick() {}

namespace {

bool isWithin(const Item* i, const Item* root) {
    for (; i; i = i->parent)
        if (i == root) return true;
    return false;
}

}  // namespace

void Screen::forgetItem(Item* item) {
    if (isWithin(pressedButton, item)) pressedButton = nullptr;
    if (isWithin(keypadTargetItem, item)) {
        keypadTargetItem = nullptr;
        keypadTarget = nullptr;
    }
    if (isWithin(itemCommandsOwner, item)) itemCommandsOwner = nullptr;
    std::erase_if(infoLineReservations, [item](const auto& r) { return isWithin(r.first, item); });
}

// --- progress strip ---

void Screen::clearProgress() {
    progressActive = false;
    loadingTask = nullptr;
    loadingState = 0;
    progressPercent = 0;
}

void Screen::flushProgressIfShown() {
    if (display && overlayFlags == 0) display->flushProgress(this);
}

void Screen::beginProgress(LoadingTask* task, int state, int id) {
    progressActive = true;
    progressRequestId = id;
    loadingTask = task;
    loadingState = state;
    progressPercent = 0;
    advanceProgress(2, id);
}

void Screen::advanceProgress(int delta, int id) {
    if (!progressActive || (id != -1 && id != progressRequestId)) return;
    int p = progressPercent + delta;
    if (p < 0) return;
    progressPercent = std::min(p, 100);
    flushProgressIfShown();
}

void Screen::setProgress(int percent, int id) {
    if (!progressActive || (id != -2 && id != progressRequestId)) return;
    if (percent < 0 || percent > 100) return;
    progressPercent = percent;
    flushProgressIfShown();
}

bool Screen::endProgress(int id) {
    if (!progressActive) {
        loadingTask = nullptr;
        loadingState = 0;
        return false;
    }
    if (id != -2 && id != progressRequestId) return false;
    clearProgress();
    if (display && display->getBackBufferGraphics()) {
        paintSoftKeyBar(display->getBackBufferGraphics());
        display->flushProgress(this);
    }
    return true;
}

void Screen::renameProgressId(int oldId, int newId) {
    if (oldId == progressRequestId) progressRequestId = newId;
}
