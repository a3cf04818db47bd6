// Helpers for the chart tests: packets built from their layouts (period records, time-mark
// lists, minute packets of the three kinds, fund net values), a shown form holding one
// chart on a display of a given size, and recorders of what the chart asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quotes/QuotePackets.h"
#include "quotes/QuoteValues.h"
#include "ui/Event.h"
#include "ui/Form.h"
#include "ui/ToolkitFixture.h"

namespace charttest {

constexpr int VK_RETURN = 0x0D, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;

using quotetest::Bytes;

// Pads the bytes with zeros up to an offset.
inline Bytes& padTo(Bytes& b, std::size_t offset) {
    return b.data.size() < offset ? b.zeros(offset - b.data.size()) : b;
}

// Fields of a quote block: (offset, value) pairs over zeros.
using BlockFields = std::vector<std::pair<int, int32_t>>;

inline std::vector<uint8_t> quoteBlock(std::size_t size, const BlockFields& fields) {
    Bytes quote(size);
    for (const auto& [offset, value] : fields) quote.put32(std::size_t(offset), value);
    return quote.data;
}

// A block as the router hands it over: a copy with a zero byte after it.
inline std::unique_ptr<uint8_t[]> block(const std::vector<uint8_t>& bytes) {
    auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    copy[bytes.size()] = 0;
    return copy;
}

struct Period {
    int32_t date, open, high, low, close, amount = 0, volume = 100, extra = 0;
};

// `n` days from 20240101 on (the date counts up), closes rising by 10 from `first`.
inline std::vector<Period> days(int n, int32_t firstDate = 20240101, int32_t first = 10000) {
    std::vector<Period> out;
    for (int i = 0; i < n; ++i) {
        int32_t c = first + 10 * i;
        out.push_back(Period{firstDate + i, c - 5, c + 20, c - 20, c, 1000, 100 + i, 0});
    }
    return out;
}

// The block takeKLineData reads: the 20-byte inner header, then the records.
inline std::vector<uint8_t> periodBlock(const std::vector<Period>& records, int type = 0x1101) {
    Bytes b;
    b.zeros(8).i16(type).zeros(6).i32(int64_t(records.size()));
    for (const Period& p : records)
        b.i32(p.date)
            .i32(p.open)
            .i32(p.high)
            .i32(p.low)
            .i32(p.close)
            .i32(p.amount)
            .i32(p.volume)
            .i32(p.extra);
    return b.data;
}

// The whole channel-14 packet: type 1010, then the block from offset 20.
inline std::vector<uint8_t> periodPacket(const std::vector<Period>& records, int type = 0x1101) {
    Bytes b;
    b.i16(1010).zeros(18).append(periodBlock(records, type));
    return b.data;
}

inline std::vector<uint8_t> markList(const std::vector<int32_t>& values) {
    Bytes b;
    b.i16(1020).i32(int64_t(values.size())).zeros(8);
    for (int32_t v : values) b.i32(v);
    return b.data;
}

struct Minute {
    int32_t price, cumulative;
    int16_t extra = 0;  // extended layout: change against the previous close, 1/10000
};

// The stock model's packet of a security type, normal or extended layout.
inline std::vector<uint8_t> stockModel(int type, const std::vector<Minute>& minutes,
                                       bool extended = false, int lastIndex = 0,
                                       const BlockFields& fields = {}) {
    int quoteClass = marketTypeOf(type) & 0xF000;
    std::size_t blockSize = quoteClass == 0 ? 80 : quoteClass == 0x8000 ? 88 : 112;
    std::vector<uint8_t> quote = quoteBlock(blockSize, fields);
    Bytes b;
    b.i16(extended ? 1794 : 0).zeros(6).i16(type).zeros(6);
    if (extended) {
        padTo(b.append(quote), 96).i32(int64_t(minutes.size()));
        for (const Minute& m : minutes) b.i32(m.price).i32(m.cumulative).i16(m.extra).zeros(6);
    } else {
        padTo(padTo(b.i32(int64_t(minutes.size())).i16(lastIndex), 44).append(quote), 156);
        for (const Minute& m : minutes) b.i32(m.price).i32(m.cumulative);
    }
    return b.data;
}

// The futures model's packet.
inline std::vector<uint8_t> futuresModel(const std::vector<Minute>& minutes,
                                         const BlockFields& fields = {}, int type = 0x4100) {
    Bytes b;
    b.zeros(8).i16(type).zeros(6).i16(int(minutes.size())).zeros(2).i16(0);
    padTo(b, 44).append(quoteBlock(96, fields));
    if (!minutes.empty()) padTo(b, 156);
    for (const Minute& m : minutes) b.i32(m.price).i32(m.cumulative);
    return b.data;
}

// The outer minute packet: type, reference price, refresh flag, the period table (types
// 1110 and 1310) and the model's packet.
inline std::vector<uint8_t> minutePacket(int type, int32_t reference,
                                         const std::vector<uint8_t>& model,
                                         const std::vector<std::pair<int, int>>& periods = {}) {
    Bytes b;
    b.i16(type).zeros(16).i32(reference).data.push_back(1);
    b.zeros(3);
    if (type == 1110 || type == 1310) {
        b.i16(int(periods.size()));
        for (const auto& [start, end] : periods) b.i16(start).i16(end);
    }
    return b.append(model).data;
}

struct FundDay {
    int32_t date, nav, cumulative, comparison;
};

constexpr int64_t kRecordCount = INT64_MIN;  // the count the records make

// A fund packet: the 121-byte header and the records (the count as given).
inline std::vector<uint8_t> fundPacket(const std::vector<FundDay>& records,
                                       int64_t count = kRecordCount,
                                       const char* fundName = "易方达中小盘") {
    Bytes b;
    b.zeros(2).gbk("沪深300", 16).gbk(fundName, 16).gbk("110011", 10);
    b.i32(26753).i32(38753).i32(33).i32(26664).i32(38664).i32(20240304);
    padTo(b.gbk("开放申购", 32), 117).i32(count == kRecordCount ? int64_t(records.size()) : count);
    for (const FundDay& d : records) b.i32(d.date).i32(d.nav).i32(d.cumulative).i32(d.comparison);
    return b.data;
}

// A form on a display of the given size; the chart is appended, then the form shown.
class ChartForm {
  public:
    explicit ChartForm(int w = 240, int h = 320) : env(w, h) {
        form = std::make_unique<Form>(u"t", new Style());
    }
    template <class T>
    T* add(T* item) {
        form->append(item);
        return item;
    }
    void show() { env.show(form.get()); }
    void repaint() { env.display.repaintNow(); }
    void key(int vk, int repeats = 0) {
        form->keyPressed(vk);
        for (int i = 0; i < repeats; ++i) form->keyRepeated(vk);
        form->keyReleased(vk);
    }
    void tap(int x, int y) {
        form->pointerPressed(x, y);
        form->pointerReleased(x, y);
    }
    plat::COLORREF pixel(int x, int y) const { return env.pixel(x, y); }

    uitest::ToolkitEnv env;
    std::unique_ptr<Form> form;
};

class Navigation : public NavigationHandler {
  public:
    void openUrl(const plat::WString& url, int showBusy, int busyState) override {
        requests.push_back(plat::toUtf8(url) + " " + std::to_string(showBusy) + " " +
                           std::to_string(busyState));
    }
    int getRefreshMode() override { return refreshMode; }
    std::vector<std::string> requests;
    int refreshMode = 2;
};

class Events : public EventListener {
  public:
    void handleEvent(Event* e) override { names.push_back(plat::toUtf8(e->name)); }
    std::vector<std::string> names;
};

}  // namespace charttest
