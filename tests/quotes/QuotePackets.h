// Little-endian packet bytes for the quote handler tests, written from the layouts: a byte
// writer with fields at offsets, and the records of the configurable tables and panels
// (a quote record's 32-byte head and its body, a security's 56-byte init record).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Str.h"

namespace quotetest {

class Bytes {
  public:
    Bytes() = default;
    explicit Bytes(std::size_t size) : data(size, 0) {}

    Bytes& i16(int v) { return raw(uint32_t(v), 2); }
    Bytes& i32(int64_t v) { return raw(uint32_t(v), 4); }
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return raw(bits, 4);
    }
    Bytes& u8(int v) { return raw(uint32_t(v), 1); }
    // A zero-padded text of `width` bytes (cut to it).
    Bytes& text(const std::string& bytes, std::size_t width) {
        std::string t = bytes.substr(0, width);
        t.resize(width, '\0');
        data.insert(data.end(), t.begin(), t.end());
        return *this;
    }
    // A UTF-8 name as the device's code page writes it.
    Bytes& gbk(const char* utf8, std::size_t width) {
        return text(plat::wideToMultiByte(plat::CP_GBK, plat::fromUtf8(utf8)), width);
    }
    Bytes& append(const std::vector<uint8_t>& more) {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
    Bytes& zeros(std::size_t n) {
        data.resize(data.size() + n, 0);
        return *this;
    }

    // Writes a field at an offset of a record made with a size.
    void put32(std::size_t at, int64_t v) { putRaw(at, uint32_t(v), 4); }
    void put16(std::size_t at, int v) { putRaw(at, uint32_t(v), 2); }
    void putFloat(std::size_t at, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        putRaw(at, bits, 4);
    }

    std::vector<uint8_t> data;

  private:
    Bytes& raw(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    void putRaw(std::size_t at, uint32_t v, int n) {
        if (data.size() < at + std::size_t(n)) data.resize(at + std::size_t(n), 0);
        for (int i = 0; i < n; ++i) data[at + std::size_t(i)] = uint8_t(v >> (8 * i));
    }
};

// A quote record: the head (type code, code, minutes, volumes) and body fields by offset.
struct QuoteBody {
    QuoteBody(int type = 0x1101, std::string securityCode = "600000")
        : typeCode(type), code(std::move(securityCode)) {}
    // Body fields by offset.
    QuoteBody& at(std::size_t offset, int64_t v) {
        ints.emplace_back(offset, v);
        return *this;
    }
    QuoteBody& real(std::size_t offset, float v) {
        floats.emplace_back(offset, v);
        return *this;
    }
    QuoteBody& heads(int minuteCount, int32_t current, int32_t a, int32_t b) {
        minutes = minuteCount;
        currentVolume = current;
        sideA = a;
        sideB = b;
        return *this;
    }

    int typeCode;
    std::string code;
    int minutes = 0;
    int32_t currentVolume = 0, sideA = 0, sideB = 0;
    std::vector<std::pair<std::size_t, int64_t>> ints;
    std::vector<std::pair<std::size_t, float>> floats;
    std::size_t bodySize = 112;

    std::vector<uint8_t> bytes() const {
        Bytes head;
        head.i16(typeCode)
            .text(code, 6)
            .i16(minutes)
            .i16(0)
            .i32(currentVolume)
            .i32(sideA)
            .i32(sideB);
        head.zeros(8);
        Bytes body(bodySize);
        for (auto [at, v] : ints) body.put32(at, v);
        for (auto [at, v] : floats) body.putFloat(at, v);
        body.data.resize(bodySize);
        head.append(body.data);
        return head.data;
    }
};

// A security's init record (56 bytes); the name is UTF-8 on the wire.
struct InitRecord {
    std::string name = "浦发银行";
    std::string code = "600000";
    int32_t reference = 10000, averageVolume = 0;
    float circulating = 0, total = 0, earnings = 0, netAssets = 0, upper = 0, lower = 0;

    std::vector<uint8_t> bytes() const {
        Bytes b;
        b.text(name, 16).zeros(2).text(code, 6).i32(reference).i32(averageVolume);
        b.f32(circulating).f32(total).f32(earnings).f32(netAssets).f32(upper).f32(lower);
        return b.data;
    }
};

}  // namespace quotetest
