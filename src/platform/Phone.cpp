/*
 * Reads the phone's identity and contacts from text files and appends sent messages and placed
 * calls to two others. Reading loads a whole file up to a size limit, cuts it into decoded,
 * trimmed lines and splits each at an "=". Writing checks the number first, then escapes the
 * fields, joins them with tabs behind a time stamp and appends the line under a process-wide lock.
 * The parsers take bytes, not paths, so they need no file.
 */
#include "platform/Phone.h"

#include <mutex>
#include <optional>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Time.h"

namespace plat {

namespace {

constexpr size_t kMaxIdentityBytes = 64 * 1024;
constexpr size_t kMaxContactsBytes = 1 << 20;
constexpr size_t kMaxAddressLength = 256;

// One writer at a time per process, so that two threads' records never mix.
std::mutex& recordMutex() {
    static std::mutex m;
    return m;
}

std::string timeStamp() {
    LocalTime t = localTime();
    return toUtf8(format(u"%04d-%02d-%02d %02d:%02d:%02d", int(t.year), int(t.month), int(t.day),
                         int(t.hour), int(t.minute), int(t.second)));
}

bool appendRecord(const WString& path, std::initializer_list<WStringView> fields) {
    std::string line = timeStamp();
    for (WStringView f : fields) line += '\t' + escapeRecordField(f);
    line += '\n';
    std::lock_guard lock(recordMutex());
    return appendToFile(path, line);
}

// UTF-8; a line that is not (a file saved in the device's code page) is read as GBK.
WString decodeLine(std::string_view bytes) {
    WString text = fromUtf8(bytes);
    // U+FFFD is taken as the sign of undecodable bytes. If GBK fails as well, this UTF-8 reading
    // is kept, so the line is not lost.
    if (text.find(u'\uFFFD') == WString::npos) return text;
    bool ok = true;
    WString gbk = multiByteToWide(CP_GBK, bytes, &ok);
    return ok ? gbk : text;
}

// The lines of a UTF-8 text (a leading byte-order mark skipped), each trimmed; blank lines
// and comments ("#") left out.
std::vector<WString> recordLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<WString> lines;
    size_t start = 0;
    // The loop ends once start passes the size: "a\n" gives "a", then an empty piece at 2, which
    // is dropped, and start becomes 3.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        WString line = trim(decodeLine(text.substr(start, end - start)));
        if (!line.empty() && line[0] != u'#') lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A destination: not empty, at most 256 characters, no control characters.
bool isAddress(WStringView s) {
    // The size counts UTF-16 units, so a character outside the basic plane takes two. Digits are
    // not required.
    if (s.empty() || s.size() > kMaxAddressLength) return false;
    for (char16_t c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

WString phoneIdentityPath() {
    return u"\\windows\\Phone.ini";
}
WString smsOutboxPath() {
    return u"\\windows\\SmsOutbox.txt";
}
WString callLogPath() {
    return u"\\windows\\CallLog.txt";
}
WString contactsPath() {
    return u"\\windows\\Contacts.txt";
}

// The backslash is escaped too, so a typed backslash and "n" (written "\\n") stays distinct from a
// real line break (written "\n").
std::string escapeRecordField(WStringView text) {
    WString out;
    for (char16_t c : text) {
        switch (c) {
            case u'\\':
                out += u"\\\\";
                break;
            case u'\n':
                out += u"\\n";
                break;
            case u'\r':
                out += u"\\r";
                break;
            case u'\t':
                out += u"\\t";
                break;
            default:
                out += c;
        }
    }
    return toUtf8(out);
}

PhoneIdentity parsePhoneIdentity(std::string_view bytes) {
    PhoneIdentity id;
    struct Field {
        const char16_t* key;
        WString PhoneIdentity::*member;
    };
    // Each row ties a file key to its member. Both loops below use the table, so a further field
    // needs only its member and a row.
    const Field fields[] = {{u"manufacturer", &PhoneIdentity::manufacturer},
                            {u"model", &PhoneIdentity::model},
                            {u"revision", &PhoneIdentity::revision},
                            {u"imei", &PhoneIdentity::serialNumber},
                            {u"imsi", &PhoneIdentity::subscriberNumber}};
    for (const WString& line : recordLines(bytes)) {
        // Splits at the first "=", so "model = A=B" gives the value "A=B".
        size_t eq = line.find(u'=');
        if (eq == WString::npos) continue;
        WString key = trim(WStringView(line).substr(0, eq));
        // Unknown keys match no row. For a repeated key the last line wins, even with an empty
        // value.
        for (const Field& f : fields)
            if (equalsNoCase(key, f.key)) id.*f.member = trim(WStringView(line).substr(eq + 1));
    }
    for (const Field& f : fields)
        if ((id.*f.member).empty()) id.*f.member = kUnavailable;
    return id;
}

bool readPhoneIdentity(PhoneIdentity& identity) {
    std::optional<std::string> bytes = readWholeFile(phoneIdentityPath(), kMaxIdentityBytes);
    if (!bytes) return false;
    // A file without usable lines still counts as read, with every field unavailable.
    identity = parsePhoneIdentity(*bytes);
    return true;
}

bool sendTextSms(bool, bool noServiceCentre, WStringView serviceCentre, WStringView number,
                 WStringView text) {
    if (!isAddress(number)) return false;
    // A service centre in use may be empty; it is checked for length only and is not written to
    // the record.
    if (!noServiceCentre && serviceCentre.size() > kMaxAddressLength) return false;
    return appendRecord(smsOutboxPath(), {number, text});
}

bool makePhoneCall(WStringView number, WStringView calledParty) {
    if (!isAddress(number)) return false;
    // The called party is not checked; an empty one leaves the record ending in a tab.
    return appendRecord(callLogPath(), {number, calledParty});
}

std::vector<Contact> parseContacts(std::string_view bytes) {
    std::vector<Contact> contacts;
    for (const WString& line : recordLines(bytes)) {
        // A name may hold "=", a number does not.
        size_t eq = line.rfind(u'=');
        if (eq == WString::npos) continue;
        // "A=B=123" gives the name "A=B" and the number "123"; an entry with an empty name is
        // kept.
        Contact c{trim(WStringView(line).substr(0, eq)), trim(WStringView(line).substr(eq + 1))};
        if (!c.number.empty()) contacts.push_back(std::move(c));
    }
    return contacts;
}

std::vector<Contact> readContacts() {
    std::optional<std::string> bytes = readWholeFile(contactsPath(), kMaxContactsBytes);
    return bytes ? parseContacts(*bytes) : std::vector<Contact>();
}

}  // namespace plat
