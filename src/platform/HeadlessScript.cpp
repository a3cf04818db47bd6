/*
 * Turns one line of script text into a ScriptCommand. After trimming, "char" lines are taken as
 * raw text; any other line is split into words, looked up in a table that checks the number of
 * arguments, and then passed to fillArgs, which converts and range-checks them. An empty result
 * with an error text is a mistake, while one without is a blank line or comment, so the caller
 * should pass in an empty error string. No state is kept between lines.
 */
#include "platform/HeadlessScript.h"

#include <charconv>
#include <vector>

#include "platform/Messages.h"

namespace plat {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Words separated by blanks; a word in double quotes may hold blanks. False on an
// unterminated quote.
bool splitWords(std::string_view s, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < s.size()) {
        if (isBlank(s[i])) {
            ++i;
            continue;
        }
        // A quote counts only at the start of a word, and there are no escapes. "" gives an empty
        // word, and text right after a closing quote starts a new word.
        if (s[i] == '"') {
            size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) return false;
            out.emplace_back(s.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < s.size() && !isBlank(s[end])) ++end;
        out.emplace_back(s.substr(i, end - i));
        i = end;
    }
    return true;
}

// The whole word must be a number within min..max: "12x" and "+5" are refused. On failure out
// keeps its value.
bool toInt(const std::string& s, int& out, int min, int max) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// minArgs and maxArgs do not count the command word itself.
struct Shape {
    const char* word;
    ScriptCommand::Op op;
    int minArgs, maxArgs;
};

// fillArgs indexes its words without checking, relying on these minimums. "char" is absent because
// parseScriptLine handles it before the words are split.
constexpr Shape kShapes[] = {
    {"wait", ScriptCommand::Op::Wait, 1, 1},
    {"key", ScriptCommand::Op::Key, 1, 2},
    {"keydown", ScriptCommand::Op::KeyDown, 1, 1},
    {"keyup", ScriptCommand::Op::KeyUp, 1, 1},
    {"tap", ScriptCommand::Op::Tap, 2, 2},
    {"hold", ScriptCommand::Op::Hold, 3, 3},
    {"drag", ScriptCommand::Op::Drag, 4, 4},
    {"shot", ScriptCommand::Op::Shot, 1, 1},
    {"dump", ScriptCommand::Op::Dump, 1, 1},
    {"repaintcheck", ScriptCommand::Op::RepaintCheck, 0, 1},
    {"answer", ScriptCommand::Op::Answer, 1, 1},
    {"until", ScriptCommand::Op::Until, 1, 2},
    {"activate", ScriptCommand::Op::Activate, 0, 0},
    {"deactivate", ScriptCommand::Op::Deactivate, 0, 0},
    {"quit", ScriptCommand::Op::Quit, 0, 0},
};

constexpr int kMaxCoord = 4096, kMaxMs = 3600 * 1000;

bool fillArgs(ScriptCommand& c, const std::vector<std::string>& a, std::string* error) {
    using Op = ScriptCommand::Op;
    // Returns false, so that a failed conversion can be chained to its message with ||.
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    switch (c.op) {
        case Op::Wait:
            return toInt(a[1], c.n[0], 0, kMaxMs) || fail("wait needs milliseconds");
        case Op::Key:
        case Op::KeyDown:
        case Op::KeyUp:
            if (!parseKeyName(a[1], c.vk)) return fail("unknown key name");
            // Only "key" can have a third word here; the table allows the other two a single
            // argument.
            if (a.size() > 2 && !toInt(a[2], c.count, 1, 1000)) return fail("bad repeat count");
            return true;
        case Op::Tap:
        case Op::Hold:
        case Op::Drag:
            for (size_t i = 1; i < a.size(); ++i) {
                // For "hold 10 20 500" the third number is a time, checked against 0..kMaxMs, and
                // n becomes 10, 20, 500.
                const bool isMs = c.op == Op::Hold && i == 3;
                if (!toInt(a[i], c.n[i - 1], isMs ? 0 : -kMaxCoord, isMs ? kMaxMs : kMaxCoord))
                    return fail("bad coordinate or time");
            }
            return true;
        case Op::Answer:
            if (a[1] == "yes" || a[1] == "ok")
                c.affirmative = true;
            else if (a[1] == "no" || a[1] == "cancel")
                c.affirmative = false;
            else
                return fail("answer takes yes, no, ok or cancel");
            return true;
        case Op::Until:
            c.text = a[1];
            if (c.text.empty()) return fail("until needs a text");
            // Without a second argument timeoutMs keeps the default of ScriptCommand.
            return a.size() < 3 || toInt(a[2], c.timeoutMs, 0, kMaxMs) || fail("bad time-out");
        case Op::Shot:
        case Op::Dump:
            c.text = a[1];
            return true;
        case Op::RepaintCheck:
            if (a.size() > 1) c.text = a[1];
            return true;
        default:
            return true;
    }
}

}  // namespace

// Names are tried first and are case-sensitive, then single digits, then decimal key codes from 1
// to 254. vk is set only on success.
bool parseKeyName(std::string_view name, unsigned& vk) {
    static constexpr struct {
        const char* name;
        unsigned vk;
    } kNames[] = {{"left", VK_LEFT},  {"up", VK_UP},        {"right", VK_RIGHT},
                  {"down", VK_DOWN},  {"enter", VK_RETURN}, {"back", VK_BACK},
                  {"esc", VK_ESCAPE}, {"f1", VK_F1},        {"f2", VK_F2},
                  {"f4", VK_F4},      {"star", VK_TSTAR},   {"hash", VK_TPOUND}};
    for (const auto& k : kNames)
        if (name == k.name) {
            vk = k.vk;
            return true;
        }
    // A single digit means the key with that digit: "5" gives 53, the character's code. Key code 5
    // has to be written "05".
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        vk = unsigned(name[0]);
        return true;
    }
    int code = 0;
    if (name.size() < 2 || !toInt(std::string(name), code, 1, 254)) return false;
    vk = unsigned(code);
    return true;
}

std::optional<ScriptCommand> parseScriptLine(std::string_view line, std::string* error) {
    line = trimBlanks(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    ScriptCommand c;
    const size_t wordEnd = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, wordEnd);
    // Handled before splitting, so that inner blanks and quotes survive: say "hi" stays as it is,
    // while one pair of quotes around the whole text is dropped, which allows blanks at its ends.
    if (word == "char") {
        c.op = ScriptCommand::Op::Char;
        std::string_view rest = trimBlanks(line.substr(word.size()));
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        c.text = std::string(rest);
        return c;
    }
    std::vector<std::string> args;
    if (!splitWords(line, args)) {
        if (error) *error = "unterminated quote";
        return std::nullopt;
    }
    for (const Shape& s : kShapes) {
        // args[0] exists, as the trimmed line is not empty and so has at least one word.
        if (args[0] != s.word) continue;
        const int given = int(args.size()) - 1;
        if (given < s.minArgs || given > s.maxArgs) {
            if (error) *error = "wrong number of arguments for " + args[0];
            return std::nullopt;
        }
        c.op = s.op;
        if (!fillArgs(c, args, error)) return std::nullopt;
        return c;
    }
    if (error) *error = "unknown command " + args[0];
    return std::nullopt;
}

}  // namespace plat
