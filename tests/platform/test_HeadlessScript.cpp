// The headless backend's script language: what each line means and which lines are wrong.
#include <gtest/gtest.h>

#include "platform/HeadlessScript.h"
#include "platform/Messages.h"

using namespace plat;
using Op = ScriptCommand::Op;

namespace {

// Each row lists a line and what all compared fields must hold, so fields a command does not use
// are checked too: no key is 0, the count stays 1, unused numbers are 0 and the text is empty.
TEST(HeadlessScriptTest, ParsesEveryCommand) {
    struct Case {
        const char* line;
        Op op;
        // One digit names that digit's key, so "key 7" gives '7' (55), while a longer number is
        // the key code itself: "key 115" gives VK_F4, which is 0x73.
        unsigned vk;
        // count is the number after a key, as in "key down 4". n0 to n3 take the other numbers in
        // written order: "hold 10 20 600" gives 10, 20, 600 and 0.
        int count, n0, n1, n2, n3;
        const char* text;
    } cases[] = {
        {"wait 250", Op::Wait, 0, 1, 250, 0, 0, 0, ""},
        {"  key down 4  ", Op::Key, VK_DOWN, 4, 0, 0, 0, 0, ""},
        {"key enter", Op::Key, VK_RETURN, 1, 0, 0, 0, 0, ""},
        {"key star", Op::Key, VK_TSTAR, 1, 0, 0, 0, 0, ""},
        {"key hash", Op::Key, VK_TPOUND, 1, 0, 0, 0, 0, ""},
        {"key 7", Op::Key, '7', 1, 0, 0, 0, 0, ""},
        {"key 115", Op::Key, VK_F4, 1, 0, 0, 0, 0, ""},
        {"keydown f1", Op::KeyDown, VK_F1, 1, 0, 0, 0, 0, ""},
        {"keyup esc", Op::KeyUp, VK_ESCAPE, 1, 0, 0, 0, 0, ""},
        {"char 你好 world", Op::Char, 0, 1, 0, 0, 0, 0, "你好 world"},
        {"char \" padded \"", Op::Char, 0, 1, 0, 0, 0, 0, " padded "},
        {"tap 10 20", Op::Tap, 0, 1, 10, 20, 0, 0, ""},
        {"hold 10 20 600", Op::Hold, 0, 1, 10, 20, 600, 0, ""},
        {"drag 1 2 3 4", Op::Drag, 0, 1, 1, 2, 3, 4, ""},
        {"shot out/a.png", Op::Shot, 0, 1, 0, 0, 0, 0, "out/a.png"},
        {"dump \"with space.txt\"", Op::Dump, 0, 1, 0, 0, 0, 0, "with space.txt"},
        {"until 行情", Op::Until, 0, 1, 0, 0, 0, 0, "行情"},
        {"activate", Op::Activate, 0, 1, 0, 0, 0, 0, ""},
        {"deactivate", Op::Deactivate, 0, 1, 0, 0, 0, 0, ""},
        {"quit", Op::Quit, 0, 1, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto cmd = parseScriptLine(c.line, &error);
        // cmd is dereferenced below, so a row that does not parse ends the test here with the
        // parser's reason.
        ASSERT_TRUE(cmd) << c.line << ": " << error;
        EXPECT_EQ(cmd->op, c.op) << c.line;
        EXPECT_EQ(cmd->vk, c.vk) << c.line;
        EXPECT_EQ(cmd->count, c.count) << c.line;
        EXPECT_EQ(cmd->n[0], c.n0) << c.line;
        EXPECT_EQ(cmd->n[1], c.n1) << c.line;
        EXPECT_EQ(cmd->n[2], c.n2) << c.line;
        EXPECT_EQ(cmd->n[3], c.n3) << c.line;
        EXPECT_EQ(cmd->text, c.text) << c.line;
    }
}

// The quotes keep the space inside the text, so 800 is read as the time-out in milliseconds.
// Without a number the time-out is 5000.
TEST(HeadlessScriptTest, UntilTakesAQuotedTextAndATimeOut) {
    auto c = parseScriptLine("until \"确认 退出\" 800", nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, "确认 退出");
    EXPECT_EQ(c->timeoutMs, 800);
    EXPECT_EQ(parseScriptLine("until x", nullptr)->timeoutMs, 5000);
}

TEST(HeadlessScriptTest, AnswersAreAffirmativeOrNegative) {
    for (const char* yes : {"answer yes", "answer ok"})
        EXPECT_TRUE(parseScriptLine(yes, nullptr)->affirmative);
    for (const char* no : {"answer no", "answer cancel"})
        EXPECT_FALSE(parseScriptLine(no, nullptr)->affirmative);
}

// An empty result has two meanings, and only the error text tells them apart: empty for a line to
// skip, filled for a wrong one.
TEST(HeadlessScriptTest, CommentsAndBlankLinesAreSkippedWithoutError) {
    // A lone "\r" is what an empty line with CRLF ending leaves after a split at the line feed.
    for (const char* line : {"", "   ", "# key enter", "   # wait 5", "\r"}) {
        std::string error;
        EXPECT_FALSE(parseScriptLine(line, &error)) << line;
        EXPECT_TRUE(error.empty()) << line;
    }
}

// Covers unknown commands, missing, surplus and negative numbers, words where a number belongs,
// hexadecimal, a repeat count of 0, an empty quoted text and a quote left open.
TEST(HeadlessScriptTest, BadLinesSayWhatIsWrong) {
    for (const char* line :
         {"jump 3",        "wait",       "wait -5",    "wait 10 20",   "wait ten",
          "key",           "key banana", "key 0x10",   "key 300",      "key enter 0",
          "key enter 2 3", "tap 10",     "tap 10 y",   "hold 1 2",     "drag 1 2 3",
          "answer maybe",  "until",      "until \"\"", "until x soon", "dump \"open",
          "quit now"}) {
        // A fresh string for each line, so that a reason left by the line before cannot satisfy
        // the check.
        std::string error;
        EXPECT_FALSE(parseScriptLine(line, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

}  // namespace
