/*
 * Checks the scrambling of a text value with three keys, the way back, and the holder of the fixed
 * keys. Scrambling puts the encoded value on the even positions and the encoded keys on the odd
 * ones, so the value can be read back without knowing the keys. The tests rely on this by
 * unscrambling with other keys than those used to scramble.
 */
#include "util/FieldScrambler.h"

#include <gtest/gtest.h>

using plat::WString;

namespace {

std::string show(plat::WStringView s) {
    return plat::toUtf8(s);
}

// The first text sets the length. In "abcd" with "xy", c and d stand at indexes 2 and 3 and have
// no partner, so they get the digits 2 and 3. The digit is the index modulo 10: k, at index 10,
// gets 0 again. A longer second text is cut, so "wxyz" loses y and z.
TEST(FieldScrambler, InterleavePadsWithPositionDigits) {
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> cases[] = {
        {u"abcd", u"xy", u"axbyc2d3"},
        {u"ab", u"wxyz", u"awbx"},
        {u"", u"123", u""},
        {u"abcdefghijkl", u"", u"a0b1c2d3e4f5g6h7i8j9k0l1"},
        {u"中文", u"12", u"中1文2"},
    };
    for (const auto& [a, b, out] : cases) {
        EXPECT_EQ(FieldScrambler::interleave(a, b), out) << show(a) << "/" << show(b);
        EXPECT_EQ(FieldScrambler::interleave(a, b).size(), 2 * WString(a).size());
    }
}

TEST(FieldScrambler, ScrambleMatchesTheServersRule) {
    // Worked independently: Base64 over GBK of interleave(value, key1), interleaved with
    // Base64 of key2 + key3.
    FieldScrambler s(u"12345678", u"87654321", u"11112222", u"中文ab");
    EXPECT_EQ(s.scramble(), u"1OtDAcx2zNsTQQyzYMTjNEixNMAT=E=x");
    // Empty keys still give a scrambled text of the value.
    EXPECT_EQ(FieldScrambler(u"", u"", u"", u"x").scramble(), u"e0D1A2=3");
}

TEST(FieldScrambler, UnscrambleRestoresTheValueWhateverTheKeys) {
    const WString values[] = {u"", u"a", u"123456", u"中国银行", u"张三 李四&x=1", u"％全角"};
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> keySets[] = {
        {u"12345678", u"87654321", u"11112222"},
        {u"", u"", u""},
        {u"1", u"2222222222222222222222222", u"3"},
    };
    for (const auto& v : values) {
        for (const auto& [k1, k2, k3] : keySets) {
            const WString scrambled = FieldScrambler(k1, k2, k3, v).scramble();
            EXPECT_EQ(FieldScrambler(u"9", u"9", u"9", scrambled).unscramble(), v)
                << show(v) << " " << show(k1);
        }
    }
}

TEST(FieldScrambler, UnscrambleReadsEncodedPaddingAndRejectsOddLength) {
    const WString scrambled =
        FieldScrambler(u"12345678", u"87654321", u"11112222", u"中文ab").scramble();
    WString encoded = scrambled;
    plat::replaceAll(encoded, u"=", u"%3D");
    // If the scrambled text held no "=", the replacement would change nothing and the next check
    // would not test the encoded padding at all.
    ASSERT_NE(encoded, scrambled);
    EXPECT_EQ(FieldScrambler(u"", u"", u"", encoded).unscramble(), u"中文ab");
    // Interleaving gives each character a partner, so a scrambled text has an even length and one
    // extra character makes it unreadable as a whole.
    EXPECT_EQ(FieldScrambler(u"", u"", u"", scrambled + u"x").unscramble(), u"");
    EXPECT_EQ(FieldScrambler(u"", u"", u"", u"abc").unscramble(), u"");
    // Text that was never scrambled gives whatever it decodes to, never a crash.
    EXPECT_EQ(FieldScrambler(u"", u"", u"", u"").unscramble(), u"");
    FieldScrambler(u"", u"", u"", u"====\u4E2D\u4E2D").unscramble();
}

TEST(ScramblerKeys, HoldsTheFourFixedKeys) {
    ScramblerKeys keys;
    EXPECT_EQ(keys.fixedKey(1), u"");
    keys.setFixedKey(1, u"11111111");
    keys.setFixedKey(2, u"22222222");
    keys.setFixedKey(3, u"33333333");
    // The fourth key has its own setter, so index 4 is ignored here and stays empty when read.
    keys.setFixedKey(4, u"ignored");
    keys.setDefaultSnKey(u"44444444");
    EXPECT_EQ(keys.fixedKey(1), u"11111111");
    EXPECT_EQ(keys.fixedKey(3), u"33333333");
    EXPECT_EQ(keys.fixedKey(0), u"");
    EXPECT_EQ(keys.fixedKey(4), u"");
    EXPECT_EQ(keys.defaultSnKey(), u"44444444");
    EXPECT_EQ(keys.fixedScrambler(u"v").scramble(),
              FieldScrambler(u"11111111", u"22222222", u"33333333", u"v").scramble());
    EXPECT_EQ(WString(ScramblerKeys::kSettingNames[3]), u"sys-crypt-key4");
}

}  // namespace
