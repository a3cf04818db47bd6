// Reversible scrambling of form-field values, shared with the servers: interleaving with
// key digits and Base64 over the device's ANSI code page. Not a cipher.
#pragma once

#include <array>

#include "platform/Str.h"

class FieldScrambler {
  public:
    FieldScrambler(plat::WString key1, plat::WString key2, plat::WString key3, plat::WString value);

    // The scrambled text of the value.
    plat::WString scramble() const;
    // The value restored from the scrambled text held as the value ("%3D" read as "=");
    // empty when that text has an odd length. The keys take no part.
    plat::WString unscramble() const;

    // a[0] b[0] a[1] b[1] ...: always twice as long as `a`; units of `b` beyond `a` are
    // dropped, and where `b` runs out the position's last decimal digit (i mod 10) is used.
    static plat::WString interleave(plat::WStringView a, plat::WStringView b);

  private:
    plat::WString key1_, key2_, key3_, value_;
};

// The four fixed key strings of the deployment: keys 1 to 3 of the fixed key set (fields
// marked "staticcrypt") and the default "sn" key that each page parse starts from. They
// must equal the servers' and are not built into the program: the settings store fills
// them from "sys-crypt-key1" to "sys-crypt-key4" when it loads the settings. Until then
// they are empty. Used on the user-interface thread only.
class ScramblerKeys {
  public:
    static constexpr std::array<const char16_t*, 4> kSettingNames = {
        u"sys-crypt-key1", u"sys-crypt-key2", u"sys-crypt-key3", u"sys-crypt-key4"};

    // The process-wide keys.
    static ScramblerKeys& shared();

    // Fixed key n of 1 to 3; empty for another n.
    const plat::WString& fixedKey(int n) const;
    void setFixedKey(int n, plat::WString key);
    const plat::WString& defaultSnKey() const { return keys_[3]; }
    void setDefaultSnKey(plat::WString key) { keys_[3] = std::move(key); }

    // A scrambler for `value` with the fixed key set.
    FieldScrambler fixedScrambler(plat::WString value) const;

  private:
    std::array<plat::WString, 4> keys_;
};
