// Configurable-table updates counted by scripts/bench: a table of 50 stocks whose nine
// columns the server chose from the quote field dictionary (name, price, change in
// percent, change, amount, total and current hands, turnover, code), shown on a 240x320
// display, takes update packets (type 2001) moving every row; each is decoded through the
// field formatters into the model and the changed rows in view repainted. The table is
// configured and updated once before the counted updates, so fonts hold their glyphs.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuoteTableBench.h"
#include "quotes/ColumnTableHandler.h"

namespace {

constexpr int kRows = 50;
constexpr int kUpdates = 10;
constexpr int16_t kColumns[] = {1, 3, 5, 4, 15, 7, 8, 17, 2};
constexpr int kRecordSize = 32 + 112;

class Bytes {
  public:
    void i16(int v) { raw(uint32_t(v), 2); }
    void i32(int64_t v) { raw(uint32_t(v), 4); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        raw(bits, 4);
    }
    void text(const std::string& t, std::size_t width) {
        std::string padded = t.substr(0, width);
        padded.resize(width, '\0');
        data.insert(data.end(), padded.begin(), padded.end());
    }
    void zeros(std::size_t n) { data.resize(data.size() + n, 0); }
    std::vector<uint8_t> data;

  private:
    void raw(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) data.push_back(uint8_t(v >> (8 * i)));
    }
};

int32_t reference(int row) {
    return 10000 + 1370 * row;
}

void record(Bytes& b, int row, int step) {
    b.i16(0x1101);
    b.text(bench::stockCode(row), 6);
    b.i16(120);
    b.i16(0);
    b.i32(100 * (row + step));
    b.zeros(16);
    int32_t price = reference(row) + 10 * ((row + step) % 7) - 30;
    b.i32(price - 20);
    b.i32(price + 50);
    b.i32(price - 60);
    b.i32(price);
    b.i32(1000000 + 10000 * row + 100 * step);
    b.f32(1e8f + float(step) * 1e6f + float(row));
    b.zeros(104 - 24);
    b.i32(100);
    b.i32(0);
}

std::vector<uint8_t> configuration() {
    Bytes b;
    b.i16(2000);
    b.i16(1);
    b.i16(1);
    b.i16(int(std::size(kColumns)));
    b.i16(24);
    b.i16(56);
    b.i16(0);
    b.i16(10);
    b.zeros(8);
    b.i32(kRows);
    b.i32(kRecordSize);
    b.i16(2);
    b.i16(1);
    b.i16(2);
    for (int16_t id : kColumns) b.i16(id);
    for (int r = 0; r < kRows; ++r) {
        b.text("股票" + bench::stockCode(r), 16);
        b.zeros(2);
        b.text(bench::stockCode(r), 6);
        b.i32(reference(r));
        b.i32(4000000);
        b.f32(5e6f);
        b.f32(1e7f);
        b.f32(0.5f);
        b.f32(3.0f);
        b.f32(float(reference(r)) * 1.1f);
        b.f32(float(reference(r)) * 0.9f);
    }
    for (int r = 0; r < kRows; ++r) record(b, r, 0);
    return b.data;
}

std::vector<uint8_t> update(int step) {
    Bytes b;
    b.i16(2001);
    b.i16(0);
    b.i16(10);
    b.zeros(8);
    b.i32(kRows);
    b.i32(kRecordSize);
    for (int r = 0; r < kRows; ++r) record(b, r, step);
    return b.data;
}

}  // namespace

int main() {
    bench::QuoteTableBench shown;
    auto* table =
        new LargeCapIndex(u"", std::make_unique<TableModel>(), 2, createQuoteTableStyle().get(), 1);
    TableModel* m = table->getModel();
    m->setDataHandler(std::make_shared<ColumnTableHandler>(m, table));
    shown.show(table, u"定制");

    shown.deliver(configuration());
    shown.deliver(update(1));
    std::vector<bench::Packet> updates;
    for (int step = 2; step < 2 + kUpdates; ++step) updates.push_back(update(step));
    shown.count(updates);
    if (m->getRowCount() != kRows) {
        std::fprintf(stderr, "count_columns: %d rows instead of %d\n", m->getRowCount(), kRows);
        return 1;
    }
    return 0;
}
