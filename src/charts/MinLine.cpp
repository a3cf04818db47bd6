/*
 * Connects the intraday chart to its minute model and to the user. Packets go to the model, which
 * reports back through dataChanged; there the slot and minute counts are copied, the cursor is
 * adjusted, the picture is marked stale and a repaint is requested. Keys and stylus move the same
 * cursor, an index into the shown minutes. Requests leave from showNotify and tick, with
 * refreshReady holding tick back between a timed request and its answer.
 */
#include "charts/MinLine.h"

#include <algorithm>

#include "charts/FuturesMinuteData.h"
#include "charts/StockMinuteData.h"
#include "net/PageTimings.h"
#include "platform/Time.h"
#include "ui/Display.h"
#include "ui/Event.h"
#include "ui/Screen.h"

namespace {

// The Windows codes for left, up, right and down are consecutive, 0x25 to 0x28, so one range test
// covers the four arrows.
constexpr int VK_LEFT = 0x25, VK_DOWN = 0x28;

bool isArrow(int keyCode) {
    return keyCode >= VK_LEFT && keyCode <= VK_DOWN;
}

}  // namespace

MinLine::MinLine() = default;

MinLine::~MinLine() {
    // The model still exists here, because members are destroyed only after the destructor body
    // has run.
    if (model) model->removeListener(this);
}

void MinLine::setDataSource(const plat::WString& name) {
    if (name == dataSourceType) return;
    std::unique_ptr<MinuteDataSource> next;
    if (name == u"futureminline")
        next = std::make_unique<FuturesMinuteData>();
    else if (name == u"stockminline")
        next = std::make_unique<StockMinuteData>();
    // An unknown name leaves the model in place but is still stored below, so naming the earlier
    // kind again afterwards builds a fresh, empty model.
    if (next) {
        next->addListener(this);
        model = std::move(next);
        pictureValid = false;
    }
    dataSourceType = name;
}

bool MinLine::takeMinuteData(const uint8_t* data, int type, const plat::WString& referenceText,
                             std::size_t length, int refreshFlag) {
    // Set before parsing, so a packet that the model rejects, or that finds no model, still lets
    // tick ask again.
    refreshReady = true;
    return model && model->parseMinutePacket(data, type, referenceText, length, refreshFlag);
}

void MinLine::setTradingPeriods(const uint8_t* table, int count) {
    if (model) model->setTradingPeriods(table, count);
}

bool MinLine::takeMarkList(const uint8_t* data, std::size_t length) {
    return model && model->parseMarkList(data, length);
}

void MinLine::dataChanged(DataModel* changed, int kind) {
    if (!model || changed != model.get()) return;
    // Read first, because the limit below depends on it: with 240 slots at most 241 minutes are
    // shown, 0 to 240.
    sessionSlots = model->getSessionMinutes();
    // Minutes beyond the trading day would be drawn right of the plot: the day's last slot
    // is the last one shown and the last one the cursor reaches.
    const int shown = std::min(model->getMinuteCount(), std::max(1, sessionSlots) + 1);
    if (kind == 0) {
        pictureValid = false;
        minuteCount = shown;
        // Only the first packet notice puts the cursor on the latest minute; later ones leave it
        // where the user has it.
        if (followLatest) {
            cursor = minuteCount - 1;
            followLatest = false;
        }
    } else {
        linesDrawn = false;
        if (minuteCount != shown) {  // a new session table moved the day's end
            minuteCount = shown;
            pictureValid = false;
        }
        cursor = std::min(cursor, std::max(0, minuteCount - 1));
    }
    pageTimings().parseEndTick.store(plat::tickCount());
    repaintChart();
}

int MinLine::tick() {
    if (!navigator || !refreshReady || !model) return 0;
    // Counts calls, in 64 bits against overflow: an interval of 30 lets 300 calls pass before the
    // next attempt. Calls made while an answer is outstanding return earlier and are not counted.
    if (timedRefresh() && int64_t(tickCount) * 100 < int64_t(refreshInterval) * 1000) {
        ++tickCount;
        return 0;
    }
    tickCount = 0;
    Display* d = theDisplay();
    Screen* s = getScreen();
    if (!d || !s || d->getCurrent() != s || navigator->getRefreshMode() < minRefreshMode) return 1;
    if (!model->getRefreshFlag()) return 1;
    if (!dataUrl.empty()) {
        // Cleared before the request goes out, so that an answer handled inside openUrl would not
        // be overwritten. The mark list has no such wait.
        refreshReady = false;
        navigator->openUrl(dataUrl, 1, 0);
    }
    if (!markUrl.empty()) navigator->openUrl(markUrl, 0, 0);
    return 1;
}

void MinLine::showNotify() {
    // The handlers must be in place before the requests below can be answered.
    registerHandlers(kDataChannel, kMarkChannel);
    // A false sendRequest skips the data request for one showing only. Since requestOnShow is
    // cleared as well, later showings send nothing until it is set again.
    if (!dataUrl.empty() && requestOnShow && sendRequest && navigator) {
        navigator->openUrl(dataUrl, 1, firstShow ? 1 : 0);
        firstShow = false;
    }
    sendRequest = true;
    if (!markUrl.empty() && requestOnShow && navigator) navigator->openUrl(markUrl, 0, 0);
    requestOnShow = false;
    Chart::showNotify();
}

void MinLine::hideNotify() {
    Chart::hideNotify();
    unregisterHandlers();
}

void MinLine::moveCursor(int keyCode, int step) {
    int next;
    if (keyCode == VK_LEFT || keyCode == VK_DOWN) {
        // A hidden cursor starts one past the end, so the first step left lands on the last
        // minute. Passing the start wraps to the last minute whatever the step: from 10 of 241, 32
        // to the left gives 240.
        int start = cursorShown ? cursor : minuteCount;
        next = start - step;
        if (next < 0) next = minuteCount - 1;
    } else {
        // With a step of 1 a hidden cursor also appears on the last minute; a step of 32 from
        // there usually passes the end and wraps to 0.
        next = cursorShown ? cursor + step : step + minuteCount - 2;
        if (next >= minuteCount) next = 0;
    }
    cursorShown = true;
    if (next < 0 || next >= minuteCount) next = minuteCount - 1;
    cursor = next;
}

int MinLine::keyPressed(int keyCode, int gameAction) {
    if (!isArrow(keyCode)) return Item::keyPressed(keyCode, gameAction);
    moveCursor(keyCode, 1);
    repaintChart();
    return 0;
}

int MinLine::keyRepeated(int keyCode, int gameAction) {
    if (!isArrow(keyCode)) return Item::keyRepeated(keyCode, gameAction);
    moveCursor(keyCode, 32);
    return 1;
}

int MinLine::minuteX(int minute) const {
    // Computed in whole base pixels and scaled last; 240 usable pixels and 240 slots put minute
    // 120 at px(120) from the left edge. The 2 pixels taken off keep the last slot inside the
    // frame.
    int64_t w = priceRect.width() / px(1) - 2;
    return px(int(int64_t(minute) * w / std::max(1, sessionSlots))) + priceRect.left;
}

bool MinLine::placeStylusCursor(int x, int y) {
    plat::Point p = screenPoint(x, y);
    const int w = priceRect.width() - px(2);
    if (w <= 0 || p.y <= priceRect.top || p.y >= chartRect.bottom || p.x + px(2) < priceRect.left ||
        p.x > priceRect.right)
        return false;
    cursorShown = true;
    int m = int(int64_t(p.x - priceRect.left) * sessionSlots / w);
    // A tap right of the latest minute selects that minute: with 100 minutes of 240 slots, a tap
    // at mid-pane gives 120 and so 99.
    cursor = m >= 0 && m < minuteCount ? m : minuteCount - 1;
    return true;
}

int MinLine::pointerPressed(int x, int y) {
    placeStylusCursor(x, y);
    repaintChart();
    return 0;
}

int MinLine::pointerDragged(int x, int y) {
    return pointerPressed(x, y);
}

int MinLine::pointerReleased(int x, int y) {
    plat::Point p = screenPoint(x, y);
    int w = priceRect.width() - px(2);
    // markRowY is -1 until drawMarks has placed a row of marks.
    if (markRowY < 0 || w <= 0 || std::abs(p.y - markRowY) > px(markHitTolerance + 2)) return 0;
    // Searches from 2 pixels right of the stylus towards the left and stops at the first minute
    // with a link. A tolerance of 3 tries the offsets +2, +1, 0, -1 and -2.
    for (int i = 0; i <= markHitTolerance + 1; ++i) {
        int xx = p.x + px(2) - px(i);
        int m = int(int64_t(xx - priceRect.left) * sessionSlots / w);
        plat::WString url = buildMarkUrl(m);
        if (!url.empty()) {
            forward(url);
            break;
        }
    }
    return 0;
}

plat::WString MinLine::buildMarkUrl(int minute) const {
    if (!model) return {};
    return articleLink(articleUrl, model->getMarkText(minute));
}

plat::WString MinLine::dumpText() const {
    // The model's real type is asked, since dataSourceType may hold a name that created no model.
    const char16_t* kind = !model                                          ? u"none"
                           : dynamic_cast<FuturesMinuteData*>(model.get()) ? u"futures"
                                                                           : u"stock";
    return plat::format(u"model=%s minutes=%d slots=%d cursor=%d%s drawn=%d clashes=%d", kind,
                        minuteCount, sessionSlots, cursor, cursorShown ? u" shown" : u"",
                        fullDrawings, textClashes());
}
