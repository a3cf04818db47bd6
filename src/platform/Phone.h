// The phone's telephony services, stood in for by plain files of the data folder
// ("\windows\") that a user can read and edit (UTF-8 text, one record a line):
//   "Phone.ini"      the identity: "key = value" lines with the keys manufacturer, model,
//                    revision, imei and imsi (no file: the identity is unknown)
//   "SmsOutbox.txt"  every text message sent: "time<TAB>number<TAB>text"
//   "CallLog.txt"    every call placed: "time<TAB>number<TAB>called party"
//   "Contacts.txt"   the contacts the chooser offers: "name = number"
// Times are local "YYYY-MM-DD HH:MM:SS"; in the records "\" is written "\\", line breaks
// "\n" and "\r", tabs "\t", so that a record stays one line. Any thread.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Str.h"

namespace plat {

struct PhoneIdentity {
    WString manufacturer, model, revision;
    WString serialNumber;      // the IMEI
    WString subscriberNumber;  // the IMSI
};
// A field the file does not give (or gives empty) reads "Unavailable".
constexpr char16_t kUnavailable[] = u"Unavailable";

// False (identity untouched) when there is no identity file or it cannot be read.
bool readPhoneIdentity(PhoneIdentity& identity);
// The identity file's bytes read as readPhoneIdentity reads them.
PhoneIdentity parsePhoneIdentity(std::string_view bytes);

// Sends one text message to one number (at most 256 characters, not empty): appends it to
// the outbox. The service centre is used only when noServiceCentre is false. False when
// the message cannot be recorded.
bool sendTextSms(bool statusReport, bool noServiceCentre, WStringView serviceCentre,
                 WStringView number, WStringView text);
// Places a voice call to a number of the same form: appends it to the call log. False when
// the call cannot be recorded.
bool makePhoneCall(WStringView number, WStringView calledParty);

struct Contact {
    WString name;
    WString number;
};
// The contacts file's entries in file order; lines without "=" or without a number are
// skipped. Empty when there is no file.
std::vector<Contact> readContacts();
// The contacts file's bytes read as readContacts reads them.
std::vector<Contact> parseContacts(std::string_view bytes);

// The device paths of the files above.
WString phoneIdentityPath();
WString smsOutboxPath();
WString callLogPath();
WString contactsPath();

// "\" to "\\", CR, LF and tab to "\r", "\n", "\t".
std::string escapeRecordField(WStringView text);

}  // namespace plat
