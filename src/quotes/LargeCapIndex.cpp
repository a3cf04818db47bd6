/*
 * Ties a table's time on screen to a data channel and a refresh timer. Showing it registers the
 * model's handler, sends a request and joins the screen's ticker; hiding or destroying it takes
 * handler and ticker entry away again. In between, ticks count up to the refresh interval, and a
 * request clears the arrival flag that the next one waits for. When the model changes, the columns
 * are measured again and the focus is brought back into range.
 */
#include "quotes/LargeCapIndex.h"

#include <algorithm>

#include "quotes/TableDataHandler.h"
#include "ui/AnimationTicker.h"
#include "ui/DataHandler.h"
#include "ui/Display.h"
#include "ui/Screen.h"

LargeCapIndex::LargeCapIndex(const plat::WString& caption, std::unique_ptr<TableModel> model,
                             int lockedColumns, Style* style, int appearanceMode)
    : FixTableItem(caption, nullptr, lockedColumns, style, appearanceMode) {
    // Set here, not in the base's constructor, so that this class measures it.
    setModel(std::move(model));
}

// Repeats the clean-up of hideNotify, since a table may be destroyed while shown and the ticker
// would keep a pointer to it.
LargeCapIndex::~LargeCapIndex() {
    if (TableDataHandler* h = model ? model->getDataHandler() : nullptr)
        dataChannelMap().eraseHandler(h->channelId, h);
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
}

int LargeCapIndex::keyReleased(int keyCode, int gameAction) {
    int handled = FixTableItem::keyReleased(keyCode, gameAction);
    if (model && rowCount > 0 && gameAction == FIRE && keyCode != KEY_NUM5 && focused &&
        !rowClickScript.empty()) {
        TableRowEvent e(id, focusRow, rowClickScript);
        if (eventListener) eventListener->handleEvent(&e);
    }
    return handled;
}

int LargeCapIndex::tick() {
    if (!navigator || !dataArrived || !timedRefresh()) return 0;
    // With an interval of 3 seconds, 30 ticks only count and the next one goes on. An interval of
    // 0 passes at once.
    if (int64_t(tickCount) * 100 < int64_t(refreshInterval) * 1000) {
        ++tickCount;
        return 0;
    }
    // Reset even when the request is then held back, so a covered page waits a full interval
    // before it looks again.
    tickCount = 0;
    Display* d = theDisplay();
    Screen* s = getScreen();
    if (!d || !s || d->getCurrent() != s || navigator->getRefreshMode() < minRefreshMode ||
        dataUrl.empty())
        return 1;
    // Cleared before the request, so an answer that comes during the call is not forgotten.
    dataArrived = false;
    navigator->openUrl(dataUrl, 1, 0);
    return 1;
}

void LargeCapIndex::showNotify() {
    // The handler is registered before the request goes out, so that the answer finds it.
    if (model && model->sharedDataHandler()) {
        const auto& handler = model->sharedDataHandler();
        dataChannelMap().insert(handler->channelId, handler);
    }
    if (!dataUrl.empty() && sendRequest && navigator) {
        dataArrived = false;
        navigator->openUrl(dataUrl, 1, firstShow ? 1 : 0);
    }
    // A false value holds back one showing only.
    sendRequest = true;
    if (Screen* s = getScreen(); s && s->getTicker() && timedRefresh()) {
        s->getTicker()->remove(this);  // a second showing must not tick twice as fast
        s->getTicker()->add(this);
    }
    firstShow = false;
    FixTableItem::showNotify();
}

void LargeCapIndex::hideNotify() {
    if (TableDataHandler* h = model ? model->getDataHandler() : nullptr)
        dataChannelMap().eraseHandler(h->channelId, h);
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
    // The strip's reservation on the screen stays for the page's next showing.
    Item::hideNotify();
}

void LargeCapIndex::modelChanged() {
    int columnsBefore = columnCount;
    rowCount = model ? model->getRowCount() : 0;
    columnCount = model ? model->getColumnCount() : 0;
    hasHead = model && model->hasHead();
    bool all = !model || model->shapeChanged() || columnCount != columnsBefore ||
               int(columnWidths.size()) != columnCount;
    // Widths only grow while the column count stays, so unchanged rows need no measuring.
    if (int(columnWidths.size()) != columnCount)
        columnWidths.assign(std::size_t(columnCount), minColumnWidth);
    if (model) {
        const std::vector<ChangedCells>& changed = model->changedCells();
        for (int r = 0; r < rowCount; ++r) {
            ChangedCells cells{0, columnCount - 1};
            if (!all)
                cells = std::size_t(r) < changed.size() ? changed[std::size_t(r)] : ChangedCells{};
            for (int c = cells.first; c <= cells.last && c < columnCount; ++c)
                widenColumn(c, model->getValueAt(c, r), valueGap(c));
        }
        if (all) measureHead(0, 0);
    }
    totalWidth = px(1);
    // Each column brings one line of its own besides the first: three columns add four px(1).
    for (int w : columnWidths) totalWidth += w + px(1);
    // A focus beyond the rows (or none) comes back onto them.
    if (focusRow >= rowCount) focusRow = rowCount - 1;
    // With 5 rows a focus of 7 becomes 4; with none it becomes -1 and stays there until rows come.
    if (focusRow < 0 && rowCount > 0) focusRow = 0;
}
