// A quote table shown alone on a 240x320 display, for the count programs of its updates:
// packets go to the table's handler as the network hands them over (a block of its own,
// one byte longer and zero-terminated), and only the updates are counted.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CountRegion.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/TableDataHandler.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

namespace bench {

using Packet = std::vector<uint8_t>;

// The code of stock i of a bench table: 600000 + i.
inline std::string stockCode(int i) {
    char text[8];
    std::snprintf(text, sizeof text, "%06d", 600000 + i);
    return text;
}

class QuoteTableBench {
  public:
    // The display and the metrics of its size, before any table or style is made.
    QuoteTableBench() {
        display_.createBackBuffer(240, 320);
        setTheDisplay(&display_);
        initScreenMetrics(240, 320);
        displayRect() = plat::Rect{0, 0, 240, 320};
    }
    // Shows the table (owned by the form from here on) with its head locked.
    void show(LargeCapIndex* table, const char16_t* title) {
        table_ = table;
        table->headLocked = true;
        form_ = std::make_unique<Form>(title, createFormStyle().get());
        form_->append(table);
        display_.setCurrent(form_.get(), true);
        fitCurrentScreen();
        display_.repaintNow();
    }
    ~QuoteTableBench() {
        display_.setCurrent(nullptr, false);
        form_.reset();
        setTheDisplay(nullptr);
    }
    QuoteTableBench(const QuoteTableBench&) = delete;
    QuoteTableBench& operator=(const QuoteTableBench&) = delete;

    TableModel* model() const { return table_->getModel(); }

    void deliver(const Packet& bytes) const {
        auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        copy[bytes.size()] = 0;
        model()->getDataHandler()->handle(std::move(copy), bytes.size());
    }

    // Counts the updates and prints their number for the per-update figure.
    void count(const std::vector<Packet>& updates) const {
        countRegion([&] {
            for (const Packet& u : updates) deliver(u);
        });
        std::printf("updates %zu\n", updates.size());
    }

  private:
    Display display_;
    LargeCapIndex* table_ = nullptr;
    std::unique_ptr<Form> form_;
};

}  // namespace bench
