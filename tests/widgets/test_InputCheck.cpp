// The input-check expressions of text fields: the rule language, what each check reports,
// and the expressions the compiler reports or refuses.
#include <gtest/gtest.h>

#include "widgets/InputCheck.h"

namespace {

struct Result {
    int code;
    std::string message;
};

Result run(const char16_t* expression, const char16_t* value,
           InputCheck::Problems* problems = nullptr) {
    InputCheck check(value);
    check.root = InputCheck::compile(expression, check, problems);
    const int code = check.evaluate();
    return {code, plat::toUtf8(check.getMessage())};
}

struct Case {
    const char16_t* expression;
    const char16_t* value;
    int code;
    const char* message;
};

class Expressions : public ::testing::TestWithParam<Case> {};

TEST_P(Expressions, GiveTheCodeAndMessage) {
    const Case& c = GetParam();
    const Result r = run(c.expression, c.value);
    EXPECT_EQ(r.code, c.code);
    if (c.code != 0) EXPECT_EQ(r.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    InputCheck, Expressions,
    ::testing::Values(
        Case{u"nonull(A)", u"", 1, "A"}, Case{u"nonull(A)", u"123", 0, ""},
        Case{u"NONULL(A)", u"", 1, "A"},  // names ignore letter case
        Case{u"num(B)", u"1a", 2, "B"}, Case{u"num(B)", u"", 0, ""},
        // "&" stops at the first failure; "|" passes when either side does.
        Case{u"nonull(A)&num(B)", u"", 1, "A"}, Case{u"nonull(A)&num(B)", u"a1", 2, "B"},
        Case{u"nonull(A)|num(B)", u"x", 0, ""}, Case{u"num(A)|num(B)", u"x", 2, "A | B"},
        Case{u"nonull(A) & num(B)", u"12", 0, ""},  // blanks only end words
        // "&" and "|" group from the right: a & (b | c).
        Case{u"nonull(A)&num(B)|nonull(C)", u"x", 0, ""},
        Case{u"(nonull(A)&num(B))|num(C)", u"x", 2, "B | C"},
        // "~" negates its operand and binds tighter than "&".
        Case{u"~num(必须含字母)", u"123", 4, "必须含字母"},
        Case{u"~num(必须含字母)", u"12a", 0, ""}, Case{u"~num(A)&nonull(B)", u"", 4, "A"},
        // Wide text: a full-width "（" is no bracket, Chinese digits are no digits.
        Case{u"num(代码只能是数字（0-9）)", u"六〇〇", 2, "代码只能是数字（0-9）"},
        Case{u"", u"", 0, ""}, Case{u"&|~", u"", 0, ""}, Case{u"(((", u"", 0, ""}));

TEST(InputCheckProblems, AnUnknownRuleIsReportedAndTheOthersStillCheck) {
    InputCheck::Problems problems;
    const Result r = run(u"len(5)&nonull(必填)", u"", &problems);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message, "必填");
    ASSERT_EQ(problems.unknownRules.size(), 1u);
    EXPECT_EQ(problems.unknownRules[0], u"len(5)");
    EXPECT_FALSE(problems.unbalancedClose);
    // Alone, an unknown rule passes.
    EXPECT_EQ(run(u"len(5)", u"").code, 0);
}

TEST(InputCheckProblems, AClosingBracketWithoutItsOpeningOnePopsNothing) {
    // The stray ")" is reported and skipped: the checks around it keep working.
    for (const Case& k :
         {Case{u"nonull(A))", u"", 1, "A"}, Case{u"nonull(A))", u"7", 0, ""},
          Case{u"num(A)&)nonull(B)", u"", 1, "B"}, Case{u"num(A)&)nonull(B)", u"x", 2, "A"},
          Case{u"(num(A)))", u"x", 2, "A"}, Case{u")", u"", 0, ""}}) {
        InputCheck::Problems problems;
        const Result r = run(k.expression, k.value, &problems);
        EXPECT_EQ(r.code, k.code) << plat::toUtf8(k.expression);
        if (k.code != 0) EXPECT_EQ(r.message, k.message) << plat::toUtf8(k.expression);
        EXPECT_TRUE(problems.unbalancedClose);
    }
    InputCheck::Problems problems;
    EXPECT_EQ(run(u"(nonull(A)", u"", &problems).code, 1);  // an open group closes at the end
    EXPECT_FALSE(problems.unbalancedClose);
}

TEST(InputCheckProblems, AnOverlongExpressionIsRefused) {
    plat::WString chain = u"nonull(A)";
    while (chain.size() <= InputCheck::kMaxExpressionLength) chain += u"&nonull(A)";
    InputCheck::Problems problems;
    InputCheck check(u"");
    EXPECT_EQ(InputCheck::compile(chain, check, &problems), nullptr);
    EXPECT_TRUE(problems.tooLong);
}

}  // namespace
