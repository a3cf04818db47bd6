// The input rules of text fields (markup "limit"): an expression of checks such as
// nonull(请输入代码) & num(代码只能是数字), compiled into a tree of check nodes and evaluated on
// the field's value when its form is submitted.
//
// Grammar: a word (ASCII letters and digits) is a check; a word followed directly by "("
// takes everything up to the first ")" as its message. "&" (and), "|" (or) and the prefix
// "~" (not) combine checks, parentheses group them; "&" and "|" group from the right
// (a & b | c is a & (b | c)), "~" binds tighter. Other characters only end a word.
//
// Failure codes: 1 empty (nonull), 2 not a number (num), 4 a negated check passed; an "or"
// whose sides both fail gives their codes or-ed and both messages joined by " | ". A rule
// the compiler refuses (kUnreadable) fails the field's check.
#pragma once

#include <memory>
#include <vector>

#include "platform/Str.h"

class InputCheck;

class InputCheckNode {
  public:
    virtual ~InputCheckNode() = default;
    // 0 when the value passes, else a failure code.
    virtual int evaluate() { return 0; }
    plat::WString getMessage() const { return message; }

    plat::WString message;
};

class AndCheck : public InputCheckNode {
  public:
    AndCheck(std::unique_ptr<InputCheckNode> l, std::unique_ptr<InputCheckNode> r)
        : left(std::move(l)), right(std::move(r)) {}
    int evaluate() override;
    std::unique_ptr<InputCheckNode> left, right;
};

class OrCheck : public InputCheckNode {
  public:
    OrCheck(std::unique_ptr<InputCheckNode> l, std::unique_ptr<InputCheckNode> r)
        : left(std::move(l)), right(std::move(r)) {}
    int evaluate() override;
    std::unique_ptr<InputCheckNode> left, right;
};

// Fails (code 4, with its operand's message) exactly when its operand passes.
class NotCheck : public InputCheckNode {
  public:
    explicit NotCheck(std::unique_ptr<InputCheckNode> operand) : left(std::move(operand)) {}
    int evaluate() override;
    std::unique_ptr<InputCheckNode> left;
};

// A check of the value of its InputCheck.
class LeafCheck : public InputCheckNode {
  public:
    LeafCheck(const InputCheck* check, plat::WString text) : target(check) {
        message = std::move(text);
    }
    const InputCheck* target;
};

class NotNullCheck : public LeafCheck {
  public:
    using LeafCheck::LeafCheck;
    int evaluate() override;
};

class NumberCheck : public LeafCheck {
  public:
    using LeafCheck::LeafCheck;
    int evaluate() override;
};

// A rule whose name the client does not know: it passes by itself, so the checks beside it
// still run (the compiler reports it).
class UnknownCheck : public LeafCheck {
  public:
    using LeafCheck::LeafCheck;
};

class InputCheck {
  public:
    explicit InputCheck(plat::WString checkedValue) : value(std::move(checkedValue)) {}
    virtual ~InputCheck() = default;

    // Rules are a few checks long; a longer text (which would make a tree too deep to walk)
    // is refused.
    static constexpr size_t kMaxExpressionLength = 512;
    // The failure code of a rule that cannot be read, and its message.
    static constexpr int kUnreadable = 8;
    static constexpr const char16_t* kUnreadableMessage = u"输入规则无法识别";

    // What went wrong while compiling: unknown rule names, a ")" without its "(" (skipped),
    // and the refusal of an overlong text (the expression then compiles to nothing).
    struct Problems {
        std::vector<plat::WString> unknownRules;
        bool unbalancedClose = false;
        bool tooLong = false;
    };

    // The tree of the expression over `check`'s value; null when it holds no check or is
    // refused.
    static std::unique_ptr<InputCheckNode> compile(plat::WStringView expression,
                                                   const InputCheck& check,
                                                   Problems* problems = nullptr);
    // The leaf of one "name(message)" text: null for a text without a name.
    static std::unique_ptr<InputCheckNode> makeLeaf(plat::WStringView text,
                                                    const InputCheck& check);

    // The root's result, 0 without a root.
    int evaluate() { return root ? root->evaluate() : 0; }
    plat::WString getMessage() const { return root ? root->getMessage() : plat::WString(); }

    plat::WString value;
    std::unique_ptr<InputCheckNode> root;
};
