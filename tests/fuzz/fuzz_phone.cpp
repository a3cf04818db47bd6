// The phone's files on arbitrary bytes: the identity ("Phone.ini") and the contacts
// ("Contacts.txt") read as the phone services read them, and a record field escaped as the
// outbox and the call log write it. No crash; every identity field has a value, every
// contact a number, all of them one line, and an escaped field holds no line break or tab.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzText.h"
#include "platform/Phone.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool oneLine(plat::WStringView text) {
    return text.find(u'\n') == plat::WStringView::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const plat::PhoneIdentity id = plat::parsePhoneIdentity(bytes);
    for (const plat::WString* field :
         {&id.manufacturer, &id.model, &id.revision, &id.serialNumber, &id.subscriberNumber})
        check(!field->empty() && oneLine(*field));
    for (const plat::Contact& c : plat::parseContacts(bytes)) {
        check(!c.number.empty() && oneLine(c.name) && oneLine(c.number));
        check(c.number.find(u'=') == plat::WString::npos);
    }
    forEachText(data, size, [](const plat::WString& text) {
        const std::string field = plat::escapeRecordField(text);
        check(field.find_first_of("\n\r\t") == std::string::npos);
    });
    return 0;
}
