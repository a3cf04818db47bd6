// Helpers for the quote-table tests: models built from short descriptions, a listener that
// keeps what the grid raised, a navigation handler that records requests, and index-list
// packets built from their layout.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/TableDataHandler.h"
#include "quotes/TableModel.h"
#include "ui/DefaultStyles.h"
#include "ui/Event.h"
#include "ui/Form.h"
#include "widgets/WidgetFixture.h"

namespace quotetest {

// A grid of `columns` x `rows` cells "r<row>c<column>" (head "h<column>"), colours -2.
inline std::unique_ptr<TableModel> gridModel(int columns, int rows, bool head = true,
                                             TextMatrix actions = {}) {
    TextMatrix data;
    ColourMatrix colours;
    for (int r = 0; r < rows; ++r) {
        data.emplace_back();
        colours.emplace_back(std::size_t(columns), -2);
        for (int c = 0; c < columns; ++c)
            data.back().push_back(
                plat::fromUtf8("r" + std::to_string(r) + "c" + std::to_string(c)));
    }
    std::optional<TableRow> titles;
    if (head) {
        titles.emplace();
        for (int c = 0; c < columns; ++c)
            titles->push_back(plat::fromUtf8("h" + std::to_string(c)));
    }
    return std::make_unique<TableModel>(std::move(data), std::move(colours), std::move(titles),
                                        std::vector<int32_t>{}, std::move(actions));
}

// A form on a display of the given size; items are made after the display, so that they
// measure their texts, then shown.
class GridForm {
  public:
    explicit GridForm(int w = 240, int h = 320) : env(w, h) {
        form = std::make_unique<Form>(u"t", new Style());
    }
    template <class T>
    T* add(T* item) {
        form->append(item);
        return item;
    }
    void show() { env.show(form.get()); }
    void key(int vk) {
        form->keyPressed(vk);
        form->keyReleased(vk);
        repaint();
    }
    // A tap at a point of the screen.
    void tap(int x, int y) {
        form->pointerPressed(x, y);
        form->pointerReleased(x, y);
        repaint();
    }
    void repaint() { env.display.repaintNow(); }
    plat::COLORREF pixel(int x, int y) const { return env.pixel(x, y); }
    // Whether some pixel of the rectangle has exactly this colour.
    bool hasColour(const plat::Rect& r, plat::COLORREF colour) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pixel(x, y) == colour) return true;
        return false;
    }

    // Whether text of this colour is drawn in the rectangle: some pixel lies at least half way
    // from the rectangle's most common colour (its background) towards it, and near the line
    // between the two (small text is anti-aliased, so few pixels take the colour itself).
    bool hasInk(const plat::Rect& r, plat::COLORREF colour) const {
        std::map<plat::COLORREF, int> counts;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ++counts[pixel(x, y)];
        if (counts.empty()) return false;
        plat::COLORREF back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                  return a.second < b.second;
                              })->first;
        auto channels = [](plat::COLORREF c) {
            return std::array<double, 3>{double(c & 0xFF), double((c >> 8) & 0xFF),
                                         double((c >> 16) & 0xFF)};
        };
        auto b = channels(back), c = channels(colour);
        std::array<double, 3> d{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (len2 == 0) return false;
        for (const auto& [p, n] : counts) {
            auto q = channels(p);
            std::array<double, 3> e{q[0] - b[0], q[1] - b[1], q[2] - b[2]};
            double t = (e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / len2;
            double off2 = 0;
            for (int i = 0; i < 3; ++i) off2 += (e[i] - t * d[i]) * (e[i] - t * d[i]);
            if (t >= 0.5 && off2 <= 0.04 * len2) return true;
        }
        return false;
    }

    uitest::ToolkitEnv env;
    std::unique_ptr<Form> form;
};

// What the grid raised, one line each: "Event <name>", "Cell <id> <column>,<row> <text>
// <script>", "Row <id> <row> <script>".
class TableEvents : public EventListener {
  public:
    void handleEvent(Event* e) override {
        std::string line;
        if (auto* c = dynamic_cast<TableCellEvent*>(e))
            line = "Cell " + plat::toUtf8(c->name) + " " + std::to_string(c->column) + "," +
                   std::to_string(c->row) + " " + plat::toUtf8(c->cellText) + " " +
                   plat::toUtf8(c->action);
        else if (auto* r = dynamic_cast<TableRowEvent*>(e))
            line = "Row " + plat::toUtf8(r->name) + " " + std::to_string(r->row) + " " +
                   plat::toUtf8(r->rowAction);
        else
            line = "Event " + plat::toUtf8(e->name);
        heard.push_back(line);
    }
    std::vector<std::string> heard;
};

class Navigation : public NavigationHandler {
  public:
    void openUrl(const plat::WString& url, int, int busyState) override {
        requests.push_back(plat::toUtf8(url) + " " + std::to_string(busyState));
    }
    int getRefreshMode() override { return refreshMode; }
    std::vector<std::string> requests;
    int refreshMode = 2;
};

// One security of an index-list packet.
struct IndexQuote {
    const char* code;
    const char* name;  // UTF-8
    int32_t reference, value;
    float amount;
};

// Sample indexes: rising, falling and level ones.
inline const std::vector<IndexQuote>& sampleIndexes() {
    static const std::vector<IndexQuote> quotes = {
        {"000001", "上证指数", 3041230, 3050120, 2.5e11f},
        {"399001", "深证成指", 9908170, 9876540, 3.125e11f},
        {"000300", "沪深300", 3606250, 3621070, 1.5e11f},
        {"399006", "创业板指", 1998760, 1985430, 8.75e10f},
        {"000016", "上证50", 2456880, 2456880, 4.5e10f},
    };
    return quotes;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

inline void putRecord(std::vector<uint8_t>& out, const IndexQuote& q) {
    out.push_back(0);
    out.push_back(0);
    char code[6] = {};
    std::strncpy(code, q.code, sizeof code);
    out.insert(out.end(), code, code + 6);
    put32(out, uint32_t(q.value));
    uint32_t bits;
    std::memcpy(&bits, &q.amount, 4);
    put32(out, bits);
}

// Type 1040 (names and references, then the records) or an update of another type.
inline std::vector<uint8_t> indexPacket(const std::vector<IndexQuote>& quotes,
                                        int16_t type = 1040) {
    std::vector<uint8_t> out;
    out.push_back(uint8_t(type));
    out.push_back(uint8_t(uint16_t(type) >> 8));
    put32(out, uint32_t(quotes.size()));
    if (type == 1040) {
        for (const IndexQuote& q : quotes) {
            std::string gbk = plat::wideToMultiByte(plat::CP_GBK, plat::fromUtf8(q.name));
            gbk.resize(16, '\0');
            out.insert(out.end(), gbk.begin(), gbk.end());
            put32(out, uint32_t(q.reference));
        }
    }
    for (const IndexQuote& q : quotes) putRecord(out, q);
    return out;
}

// A packet as the router hands it over: a copy with a zero byte after it.
inline std::unique_ptr<uint8_t[]> block(const std::vector<uint8_t>& bytes) {
    auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    copy[bytes.size()] = 0;
    return copy;
}

// A packet handed to the model's handler.
inline void deliverTo(TableModel& model, const std::vector<uint8_t>& packet) {
    model.getDataHandler()->handle(block(packet), packet.size());
}

// A row read back as "text | text! | ..." ("!" marks a changed cell).
inline std::string rowText(const TableModel& model, int r) {
    std::string out;
    for (int c = 0; c < model.getColumnCount(); ++c) {
        if (c) out += " | ";
        out += plat::toUtf8(model.getValueAt(c, r));
        if (model.getCellFlag(c, r)) out += "!";
    }
    return out;
}

// A live table as its tag makes it, with a handler made from its model and the table:
// `use<IndexListHandler>()`. The rows read back as "text | text! | ..." ("!" marks a
// changed cell).
struct HandlerTable {
    explicit HandlerTable(std::optional<TableRow> head, TextMatrix rows = {},
                          ColourMatrix colours = {})
        : table(u"",
                std::make_unique<TableModel>(std::move(rows), std::move(colours), std::move(head),
                                             std::vector<int32_t>{}),
                2, createQuoteTableStyle().get(), INTERACTIVE) {
        model = table.getModel();
    }
    template <class Handler, class... Args>
    Handler* use(Args&&... args) {
        auto h = std::make_shared<Handler>(model, &table, std::forward<Args>(args)...);
        model->setDataHandler(h);
        return h.get();
    }
    void deliver(const std::vector<uint8_t>& packet) { deliverTo(*model, packet); }
    std::string row(int r) const { return rowText(*model, r); }
    std::string head() const {
        std::string out;
        for (int c = 0; c < model->getColumnCount(); ++c)
            out += (c ? "," : "") + plat::toUtf8(model->getColumnName(c));
        return out;
    }
    std::string up() const { return plat::toUtf8(table.upPageScript); }
    std::string down() const { return plat::toUtf8(table.downPageScript); }

    LargeCapIndex table;
    TableModel* model;
};

}  // namespace quotetest
