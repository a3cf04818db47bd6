// printf-style formatting into UTF-16. Numbers are rendered by the C library's snprintf
// (exact printf rules for flags, width and precision); strings and characters are padded
// here so that widths count UTF-16 units, as the device's wide printf did.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Str.h"

namespace plat {

namespace {

// Widths and precisions beyond this are clamped; no format of the system comes near it,
// and it keeps a bad format from allocating without bound.
constexpr int kMaxWidth = 4096;

// One parsed conversion. After parseSpec the width is never negative and a precision of -1 means
// none was given. "%-08.3lld" gives flags "-0", left, width 8, precision 3, wide64 and conv 'd'.
struct Directive {
    std::string flags;
    int width = 0;
    int precision = -1;
    bool left = false;
    bool wide64 = false;  // "ll", "I64", "j": 64-bit integers
    char conv = 0;
};

// Good for one run() only, which moves the result out. The format is held as a view and the
// arguments by reference, so both must outlive the run.
class Formatter {
  public:
    Formatter(WStringView fmt, const std::vector<FormatArg>& args) : fmt_(fmt), args_(args) {}
    WString run();

  private:
    // Arguments are used strictly in order: a "*" width first, then a "*" precision, then the
    // value. Null means they have run out; the callers then print zero or empty text.
    const FormatArg* nextArg() { return next_ < args_.size() ? &args_[next_++] : nullptr; }
    int readNumber(size_t& i);
    int readStarOrNumber(size_t& i);
    bool parseSpec(size_t& i, Directive& directive);
    void emitSpec(const Directive& directive);
    void emitInteger(const Directive& directive, const FormatArg* a);
    void emitDouble(const Directive& directive, const FormatArg* a);
    void emitText(const Directive& directive, WStringView text);
    void emitNarrow(const std::string& directive, int width, int precision, auto value);

    // On failure nothing is appended, so the caller can still fall back to snprintf without
    // printing a number twice.
    bool appendChars(std::to_chars_result r) {
        if (r.ec != std::errc()) return false;
        out_.append(buf_, r.ptr);
        return true;
    }

    WStringView fmt_;
    const std::vector<FormatArg>& args_;
    // The largest double has 309 digits before the point, so "%.2f" always fits. A large precision
    // may not; to_chars then reports an error and emitDouble takes the snprintf path.
    char buf_[400];
    size_t next_ = 0;
    WString out_;
};

int clampWidth(long long v) {
    return int(v < 0 ? 0 : (v > kMaxWidth ? kMaxWidth : v));
}

int Formatter::readNumber(size_t& i) {
    long long v = 0;
    // All digits are consumed, but adding them up stops once v passes kMaxWidth, so v cannot
    // overflow. "99999" stops at 9999, skips the last digit and is clamped to 4096. Without digits
    // the result is 0.
    for (; i < fmt_.size() && fmt_[i] >= u'0' && fmt_[i] <= u'9'; ++i)
        if (v <= kMaxWidth) v = v * 10 + (fmt_[i] - u'0');
    return clampWidth(v);
}

// Returns the value; a "*" taken from the arguments may be negative.
int Formatter::readStarOrNumber(size_t& i) {
    if (i < fmt_.size() && fmt_[i] == u'*') {
        ++i;
        const FormatArg* a = nextArg();
        const long long v = a ? a->asInt() : 0;
        // Clamped on both sides before narrowing, so that parseSpec can negate the result without
        // overflow: -5000 becomes -4096.
        return int(v < -kMaxWidth ? -kMaxWidth : (v > kMaxWidth ? kMaxWidth : v));
    }
    return readNumber(i);
}

// Parses the directive after "%" at fmt_[i]; on success i is past the conversion character.
bool Formatter::parseSpec(size_t& i, Directive& directive) {
    for (; i < fmt_.size(); ++i) {
        const char16_t c = fmt_[i];
        if (c != u'-' && c != u'+' && c != u' ' && c != u'0' && c != u'#') break;
        if (c == u'-') directive.left = true;
        if (directive.flags.find(char(c)) == std::string::npos) directive.flags.push_back(char(c));
    }
    const int w = readStarOrNumber(i);
    // A negative "*" width means left alignment, as in printf: -8 becomes the flag "-" and width
    // 8. The flag is added only if it is not there yet.
    if (w < 0 && !directive.left) directive.left = true, directive.flags.push_back('-');
    directive.width = w < 0 ? -w : w;
    // A point without digits is precision 0, not "none": "%.f" prints no decimals.
    if (i < fmt_.size() && fmt_[i] == u'.') {
        ++i;
        const int p = readStarOrNumber(i);
        directive.precision = p < 0 ? -1 : p;  // a negative "*" precision counts as none
    }
    while (i < fmt_.size()) {
        const char16_t c = fmt_[i];
        if (c == u'h' || c == u'l' || c == u'L' || c == u'q' || c == u'j' || c == u'z' ||
            c == u't' || c == u'w') {
            // A single 'l' does not count as 64-bit; only the second of "ll" does, found by
            // looking back one unit. The other length letters are skipped without effect.
            if (c == u'q' || c == u'j' || (c == u'l' && i > 0 && fmt_[i - 1] == u'l'))
                directive.wide64 = true;
            ++i;
        } else if (c == u'I') {
            ++i;
            if (fmt_.substr(i, 2) == u"64")
                directive.wide64 = true, i += 2;
            else if (fmt_.substr(i, 2) == u"32")
                i += 2;
        } else {
            break;
        }
    }
    // The format ended before a conversion character. Now i is at the end, so run() copies
    // everything from the "%" on.
    if (i >= fmt_.size()) return false;
    // A plain cast would keep only the low byte and turn U+0164 into 'd'. The '?' is in no list of
    // conversions, so run() copies such a directive as written.
    directive.conv = fmt_[i] < 0x80 ? char(fmt_[i]) : '?';
    ++i;
    return true;
}

// The directive comes from narrowSpec, which has "*" for the width and adds ".*" only for a
// precision of 0 or more. The same test here keeps the arguments in step with it. The value's type
// must also match the length: long long for "ll", double for none.
void Formatter::emitNarrow(const std::string& directive, int width, int precision, auto value) {
    char buf[512];
    int n = precision >= 0
                ? std::snprintf(buf, sizeof buf, directive.c_str(), width, precision, value)
                : std::snprintf(buf, sizeof buf, directive.c_str(), width, value);
    if (n < 0) return;
    // n does not count the terminating zero, so 511 characters fit and 512 do not. Longer output
    // is rendered again into a string of the exact size.
    if (size_t(n) < sizeof buf) {
        out_.append(buf, buf + n);
        return;
    }
    std::string big(size_t(n) + 1, '\0');
    n = precision >= 0
            ? std::snprintf(big.data(), big.size(), directive.c_str(), width, precision, value)
            : std::snprintf(big.data(), big.size(), directive.c_str(), width, value);
    if (n > 0) out_.append(big.begin(), big.begin() + n);
}

// Flags "0" with a precision, length "ll" and conversion 'd' give "%0*.*lld". The numbers
// themselves are passed by emitNarrow.
std::string narrowSpec(const Directive& directive, const char* length, char conv) {
    std::string s = "%" + directive.flags + "*";
    if (directive.precision >= 0) s += ".*";
    return s + length + conv;
}

void Formatter::emitInteger(const Directive& directive, const FormatArg* a) {
    if (directive.conv == 'd' || directive.conv == 'i') {
        const long long v = a ? a->asInt() : 0;
        // A plain "%d" needs no snprintf. Any precision rules this path out, as it changes the
        // digits: "%.3d" prints 7 as "007".
        if (directive.flags.empty() && directive.width == 0 && directive.precision < 0) {
            if (appendChars(std::to_chars(buf_, buf_ + sizeof buf_, v))) return;
        }
        emitNarrow(narrowSpec(directive, "ll", 'd'), directive.width, directive.precision, v);
        return;
    }
    unsigned long long v = a ? a->asUInt() : 0;
    // A negative int given to %u or %x prints as the 32-bit unsigned value, as it did on
    // the device; only a 64-bit length modifier shows all 64 bits.
    if (a && !directive.wide64 && a->kind() != FormatArg::Kind::UInt) {
        const long long s = a->asInt();
        if (s < 0 && s >= std::numeric_limits<int>::min()) v = uint32_t(int32_t(s));
    }
    emitNarrow(narrowSpec(directive, "ll", directive.conv), directive.width, directive.precision,
               v);
}

void Formatter::emitDouble(const Directive& directive, const FormatArg* a) {
    const double v = a ? a->asDouble() : 0.0;
    // The common plain "%.2f": to_chars rounds exactly as printf does, at a fraction of
    // its cost.
    if (directive.conv == 'f' && directive.flags.empty() && directive.width == 0 &&
        std::isfinite(v)) {
        // Without a precision printf shows six decimals; to_chars has to be told so.
        const int precision = directive.precision < 0 ? 6 : directive.precision;
        if (appendChars(
                std::to_chars(buf_, buf_ + sizeof buf_, v, std::chars_format::fixed, precision)))
            return;
    }
    emitNarrow(narrowSpec(directive, "", directive.conv), directive.width, directive.precision, v);
}

// Precision cuts first, then the width pads what is left: "%6.3s" with "abcde" gives three spaces
// and "abc". Only the "-" flag counts here; "0" still pads with spaces.
void Formatter::emitText(const Directive& directive, WStringView text) {
    if (directive.precision >= 0 && size_t(directive.precision) < text.size())
        text = text.substr(0, size_t(directive.precision));
    const size_t pad =
        size_t(directive.width) > text.size() ? size_t(directive.width) - text.size() : 0;
    if (!directive.left) out_.append(pad, u' ');
    out_.append(text);
    if (directive.left) out_.append(pad, u' ');
}

// A number or character given for %s prints in its plain form.
WString plainText(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Double:
            return formatArgs(u"%g", {a});
        case FormatArg::Kind::Char:
            return WString(1, char16_t(a.asUInt()));
        case FormatArg::Kind::UInt:
            return formatArgs(u"%u", {a});
        default:
            return formatArgs(u"%d", {a});
    }
}

void Formatter::emitSpec(const Directive& directive) {
    switch (directive.conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            emitInteger(directive, nextArg());
            return;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            emitDouble(directive, nextArg());
            return;
        case 'c':
        case 'C': {
            const FormatArg* a = nextArg();
            char16_t c = 0;
            if (a && a->kind() == FormatArg::Kind::Str)
                c = a->asStr().empty() ? 0 : a->asStr()[0];
            else if (a)
                c = char16_t(a->asUInt() & 0xFFFF);
            // A zero character or a missing argument becomes empty text instead of a NUL in the
            // output, but is still padded: "%3c" then gives three spaces.
            emitText(directive, c ? WStringView(&c, 1) : WStringView());
            return;
        }
        case 's':
        case 'S': {
            const FormatArg* a = nextArg();
            if (!a || a->kind() == FormatArg::Kind::Str) {
                emitText(directive, a ? a->asStr() : WStringView());
                return;
            }
            // The plain form is treated as text, so a precision cuts it: "%.2s" with 123 prints
            // "12". The temporary string lives until emitText returns.
            emitText(directive, plainText(*a));
            return;
        }
        // Not reached while kKnown in run() and these cases agree. A conversion added only there
        // would vanish from the output.
        default:
            break;
    }
}

WString Formatter::run() {
    out_.reserve(fmt_.size() + 16);
    size_t i = 0;
    while (i < fmt_.size()) {
        const size_t pct = fmt_.find(u'%', i);
        if (pct == WStringView::npos) {
            out_.append(fmt_.substr(i));
            break;
        }
        out_.append(fmt_.substr(i, pct - i));
        i = pct + 1;
        // Only "%%" written together is an escape. "%5%" goes through parseSpec, is not a known
        // conversion and is copied as written.
        if (i < fmt_.size() && fmt_[i] == u'%') {
            out_.push_back(u'%');
            ++i;
            continue;
        }
        Directive directive;
        // A "*" uses up its argument even when the directive then turns out to be unknown.
        const bool complete = parseSpec(i, directive);
        static constexpr std::string_view kKnown = "diuxXofFeEgGcCsS";
        if (!complete || kKnown.find(directive.conv) == std::string_view::npos) {
            // Unknown or cut-off conversions are copied as written ("%n" never writes).
            out_.append(fmt_.substr(pct, i - pct));
            continue;
        }
        emitSpec(directive);
    }
    return std::move(out_);
}

}  // namespace

WString formatArgs(WStringView fmt, const std::vector<FormatArg>& args) {
    return Formatter(fmt, args).run();
}

}  // namespace plat
