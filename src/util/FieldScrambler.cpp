/*
 * Mixes a value with key text and undoes the mixing. scramble interleaves the value with key 1,
 * turns that into Base64, and interleaves the result with the Base64 of keys 2 and 3 joined.
 * unscramble keeps every second unit, decodes, and keeps every second unit again, so the key units
 * drop out. ScramblerKeys holds the shared keys and gives copies to the scramblers it makes.
 */
#include "util/FieldScrambler.h"

#include "platform/CodePage.h"
#include "util/Base64.h"

namespace {

plat::WString evenUnits(plat::WStringView text) {
    plat::WString out;
    out.reserve(text.size() / 2 + 1);
    for (size_t i = 0; i < text.size(); i += 2) out.push_back(text[i]);
    return out;
}

// Base64 of the text in the device's ANSI code page, as the servers expect it.
plat::WString ansiBase64(plat::WStringView text) {
    return base64Encode(plat::wideToMultiByte(plat::CP_ACP, text));
}

}  // namespace

FieldScrambler::FieldScrambler(plat::WString key1, plat::WString key2, plat::WString key3,
                               plat::WString value)
    : key1_(std::move(key1)),
      key2_(std::move(key2)),
      key3_(std::move(key3)),
      value_(std::move(value)) {}

plat::WString FieldScrambler::interleave(plat::WStringView a, plat::WStringView b) {
    plat::WString out;
    out.reserve(a.size() * 2);
    for (size_t i = 0; i < a.size(); ++i) {
        out.push_back(a[i]);
        // With a = "abc" and b = "x" the result is "axb1c2".
        out.push_back(i < b.size() ? b[i] : char16_t(u'0' + i % 10));
    }
    return out;
}

plat::WString FieldScrambler::scramble() const {
    const plat::WString mixed = interleave(value_, key1_);
    const plat::WString keys = key2_ + key3_;
    return interleave(ansiBase64(mixed), ansiBase64(keys));
}

plat::WString FieldScrambler::unscramble() const {
    plat::WString held = value_;
    // Must come before the units are picked, or "%3D" could yield "%" and "D" instead of one "=".
    plat::replaceAll(held, u"%3D", u"=");
    if (held.size() % 2 != 0) return {};
    const std::vector<uint8_t> bytes = base64Decode(evenUnits(held));
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    text = text.substr(0, text.find('\0'));
    // Units are picked after widening, because scramble interleaved UTF-16 units and one of them
    // may take several bytes in the code page.
    return evenUnits(plat::multiByteToWide(plat::CP_ACP, text));
}

ScramblerKeys& ScramblerKeys::shared() {
    static ScramblerKeys keys;
    return keys;
}

const plat::WString& ScramblerKeys::fixedKey(int n) const {
    // A lasting empty string, so that a reference can be returned for other numbers too.
    static const plat::WString kNone;
    return n >= 1 && n <= 3 ? keys_[size_t(n - 1)] : kNone;
}

void ScramblerKeys::setFixedKey(int n, plat::WString key) {
    if (n >= 1 && n <= 3) keys_[size_t(n - 1)] = std::move(key);
}

FieldScrambler ScramblerKeys::fixedScrambler(plat::WString value) const {
    return FieldScrambler(keys_[0], keys_[1], keys_[2], std::move(value));
}
