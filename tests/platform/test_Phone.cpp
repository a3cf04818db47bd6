// The phone services over the data folder's files: the identity file, the outbox and the
// call log (one escaped record a line, several threads at once), the contacts file.
#include "platform/Phone.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>
#include <vector>

#include "platform/DevicePath.h"
#include "platform/Time.h"
#include "support/TempDir.h"

namespace {

using testsupport::readHostFile;
using testsupport::TempDir;
using testsupport::writeHostFile;

// A fixed clock makes the records predictable. Month, day, hour, minute and second have one digit
// each, so the records also show the padding with zeros.
plat::LocalTime fixedTime() {
    plat::LocalTime t;
    t.year = 2024, t.month = 3, t.day = 5, t.hour = 9, t.minute = 7, t.second = 1;
    return t;
}

class PhoneTest : public ::testing::Test {
  protected:
    // The data folder and the clock are settings shared by the whole process, so TearDown puts
    // both back for other tests. The folder lies inside this test's own temporary directory.
    void SetUp() override {
        plat::setDataFolder(tmp / "data");
        plat::setLocalTimeSourceForTest(&fixedTime);
    }
    void TearDown() override {
        plat::setLocalTimeSourceForTest(nullptr);
        plat::setDataFolder("");
    }
    std::string file(const char* name) { return readHostFile(tmp / (std::string("data/") + name)); }
    TempDir tmp;
};

TEST_F(PhoneTest, IdentityComesFromTheFileAndMissingFieldsAreUnavailable) {
    plat::PhoneIdentity id;
    // Filled beforehand to show that a failed read leaves the caller's values alone.
    id.serialNumber = u"kept";
    EXPECT_FALSE(plat::readPhoneIdentity(id));  // no file: unknown, nothing changed
    EXPECT_EQ(id.serialNumber, u"kept");

    writeHostFile(tmp / "data/Phone.ini",
                  "\xEF\xBB\xBF# my phone\nIMEI = 356938035643809\r\nmodel=HTC touch\nimsi =\n"
                  "junk line\n");
    // The file mixes a byte order mark, a comment, spaces around the sign, a CRLF ending and a
    // line without a sign. None of them stops the other fields from being read.
    ASSERT_TRUE(plat::readPhoneIdentity(id));
    EXPECT_EQ(id.serialNumber, u"356938035643809");
    EXPECT_EQ(id.model, u"HTC touch");
    // "imsi =" is present but empty and counts as missing, just like the two fields below that
    // have no line.
    EXPECT_EQ(id.subscriberNumber, plat::kUnavailable);
    EXPECT_EQ(id.manufacturer, plat::kUnavailable);
    EXPECT_EQ(id.revision, plat::kUnavailable);
}

// Tabs separate the fields and a line feed ends the record, so a tab, line feed or backslash in
// the text is written as a two-character escape. An empty last field still keeps its tab, as the
// call log shows.
TEST_F(PhoneTest, MessagesAndCallsAreAppendedAsEscapedRecords) {
    ASSERT_TRUE(plat::sendTextSms(false, true, u"", u"13800000000", u"你好\n第二行\t\\"));
    ASSERT_TRUE(plat::sendTextSms(false, true, u"", u"13900000000", u"hello"));
    EXPECT_EQ(file("SmsOutbox.txt"),
              "2024-03-05 09:07:01\t13800000000\t你好\\n第二行\\t\\\\\n"
              "2024-03-05 09:07:01\t13900000000\thello\n");
    ASSERT_TRUE(plat::makePhoneCall(u"123", u""));
    EXPECT_EQ(file("CallLog.txt"), "2024-03-05 09:07:01\t123\t\n");
}

TEST_F(PhoneTest, BadNumbersAndUnwritableFilesFail) {
    struct Case {
        const char* what;
        plat::WString number;
    } cases[] = {
        {"empty", u""}, {"line break", u"138\n139"}, {"too long", plat::WString(257, u'1')}};
    // A line break in a number would split the record. The length limit is 256: 257 digits fail
    // here and 256 pass below.
    for (const Case& c : cases) {
        EXPECT_FALSE(plat::sendTextSms(false, true, u"", c.number, u"x")) << c.what;
        EXPECT_FALSE(plat::makePhoneCall(c.number, u"")) << c.what;
    }
    EXPECT_TRUE(plat::sendTextSms(false, true, u"", plat::WString(256, u'1'), u"x"));
    // A folder where the call log should be: the call cannot be placed.
    ASSERT_EQ(mkdir((tmp / "data/CallLog.txt").c_str(), 0755), 0);
    // The folder made above has the log's name, so the file cannot be opened for writing. Making
    // it also shows that the refused calls left no log behind.
    EXPECT_FALSE(plat::makePhoneCall(u"123", u""));
}

// Four threads write 50 records each to one file. If two writes mixed, a record would be broken
// and the count would fall below 200.
TEST_F(PhoneTest, RecordsOfConcurrentSendersStayWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) plat::sendTextSms(false, true, u"", u"10086", u"abc");
        });
    for (auto& th : threads) th.join();
    std::string out = file("SmsOutbox.txt");
    size_t lines = 0;
    // A record is 30 bytes long, so moving on by 10 passes the match just counted and cannot skip
    // the next one.
    for (size_t at = 0; (at = out.find("2024-03-05 09:07:01\t10086\tabc\n", at)) != out.npos;
         at += 10)
        ++lines;
    EXPECT_EQ(lines, 200u);
    // The exact size, 200 times 30 bytes, rules out stray bytes between the whole records.
    EXPECT_EQ(out.size(), 200 * std::string("2024-03-05 09:07:01\t10086\tabc\n").size());
}

TEST_F(PhoneTest, ContactsAreReadInFileOrder) {
    EXPECT_TRUE(plat::readContacts().empty());
    writeHostFile(tmp / "data/Contacts.txt",
                  "张三 = 13800000000\n# a note\nno number =\nA=B = 139\nwithout sign\n\n");
    // Two of the lines count. The name ends at the last sign, so "A=B = 139" gives "A=B"; the
    // comment, the entry without a number and the line without a sign are left out.
    std::vector<plat::Contact> c = plat::readContacts();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].name, u"张三");
    EXPECT_EQ(c[0].number, u"13800000000");
    EXPECT_EQ(c[1].name, u"A=B");
    EXPECT_EQ(c[1].number, u"139");
    // A file saved in the device's code page reads as well.
    writeHostFile(tmp / "data/Contacts.txt", "\xD5\xC5\xC8\xFD = 138\n");
    // The name's bytes are not valid UTF-8, which is how the two encodings can be told apart. The
    // new contents also show that the file is read again on each call.
    c = plat::readContacts();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, u"张三");
}

}  // namespace
