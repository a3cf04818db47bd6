// The quote grid a data channel feeds (index lists, favourites, rankings, tick details, ...).
// While shown it registers its model's handler for the handler's channel and requests its
// data address; while its page is the current one it asks again every refresh interval,
// but only after the previous answer arrived; its columns only grow while quotes change.
#pragma once

#include "quotes/FixTableItem.h"

class NavigationHandler;

class LargeCapIndex : public FixTableItem {
  public:
    LargeCapIndex(const plat::WString& caption, std::unique_ptr<TableModel> model,
                  int lockedColumns, Style* style, int appearanceMode = INTERACTIVE);
    ~LargeCapIndex() override;

    int keyReleased(int keyCode, int gameAction) override;
    // Every 100 ms while the table is on its screen's ticker.
    int tick() override;
    void showNotify() override;
    void hideNotify() override;
    void modelChanged() override;

    // A packet for the table arrived (used or not): the timer may ask again.
    void markUpdated() {
        dataArrived = true;
        tickCount = 0;
    }

    plat::WString rowClickScript;  // "onrowclick": run when a row is chosen with fire
    // The list's sort: the ranking's "sorType", the layout the futures list shows.
    int sortType = -1;
    bool sendRequest = true;  // false: the first show does not request ("sendreq")
    NavigationHandler* navigator = nullptr;
    // Seconds between timed refreshes; 0 asks on every tick once the last answer arrived
    // (as fast as the server answers); -1 (or any negative value) for none.
    int refreshInterval = -1;
    int tickCount = 0;
    bool dataArrived = true;
    int minRefreshMode = 2;
    bool firstShow = true;

  private:
    bool timedRefresh() const { return refreshInterval >= 0; }
};
