/*
 * Turns a rule text into a tree of checks with two stacks, one of finished nodes and one of
 * waiting operators, and evaluates that tree on a value. compile() refuses an overlong text, then
 * run() scans the rest, sending words through makeLeaf() and symbols to the operator stack. Leaves
 * keep a pointer to the InputCheck they were compiled for, so that object must stay alive at its
 * address while the tree is in use. "And" and "or" nodes set their message while evaluating, so
 * getMessage() is read after evaluate().
 */
#include "widgets/InputCheck.h"

#include <algorithm>
#include <array>

namespace {

using NodePtr = std::unique_ptr<InputCheckNode>;

bool isWordChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Priorities of the operators on the stack and arriving.
int inStackPriority(char16_t op) {
    // A stacked "&" or "|" ranks 1, below the 2 of an arriving one, so it waits and the operators
    // group from the right. A stacked "(" ranks 0, so no arriving operator applies it, and an
    // arriving "(" ranks 4, so it applies nothing.
    return op == u'~' ? 3 : op == u'(' ? 0 : 1;
}
int incomingPriority(char16_t op) {
    return op == u'~' ? 3 : op == u'(' ? 4 : 2;
}

struct Leaf {
    const char16_t* name;
    // A lambda without captures converts to this plain pointer, which lets the table be constexpr.
    NodePtr (*make)(const InputCheck&, plat::WString message);
};

constexpr std::array<Leaf, 2> kLeaves = {{
    {u"nonull",
     [](const InputCheck& c, plat::WString m) -> NodePtr {
         return std::make_unique<NotNullCheck>(&c, std::move(m));
     }},
    {u"num",
     [](const InputCheck& c, plat::WString m) -> NodePtr {
         return std::make_unique<NumberCheck>(&c, std::move(m));
     }},
}};

// The two working stacks of one compilation.
class Compiler {
  public:
    Compiler(const InputCheck& c, InputCheck::Problems& p) : check(c), problems(p) {}

    NodePtr run(plat::WStringView text);

  private:
    void pushLeaf(plat::WStringView leafText);
    void apply(char16_t op);
    void pushOperator(char16_t op);
    bool closeGroup();

    const InputCheck& check;
    InputCheck::Problems& problems;
    std::vector<NodePtr> operands;
    std::vector<char16_t> operators;
};

void Compiler::pushLeaf(plat::WStringView leafText) {
    NodePtr leaf = InputCheck::makeLeaf(leafText, check);
    // An unknown check is reported with its whole text, message included, and still pushed, so
    // that the operator beside it finds its operand.
    if (dynamic_cast<UnknownCheck*>(leaf.get())) problems.unknownRules.emplace_back(leafText);
    operands.push_back(std::move(leaf));
}

void Compiler::apply(char16_t op) {
    if (op == u'~') {
        if (operands.empty()) return;
        NodePtr operand = std::move(operands.back());
        operands.back() = std::make_unique<NotCheck>(std::move(operand));
        return;
    }
    // A "(" that was never closed reaches this line at the end of the text and is dropped: "(a &
    // b" reads as "a & b".
    if (op != u'&' && op != u'|') return;
    // An operator short of operands has no effect, so "a &" yields just a.
    if (operands.size() < 2) return;
    // The right side was pushed last, so it comes off first.
    NodePtr right = std::move(operands.back());
    operands.pop_back();
    NodePtr left = std::move(operands.back());
    if (op == u'&')
        operands.back() = std::make_unique<AndCheck>(std::move(left), std::move(right));
    else
        operands.back() = std::make_unique<OrCheck>(std::move(left), std::move(right));
}

// At most one operator on the stack is applied for each arriving one.
void Compiler::pushOperator(char16_t op) {
    // In "~a & b" the "&" finds "~" (3 >= 2), which wraps a before b is read. In "a & b | c" the
    // "|" finds "&" (1 < 2), so both wait.
    if (!operators.empty() && inStackPriority(operators.back()) >= incomingPriority(op)) {
        apply(operators.back());
        operators.pop_back();
    }
    operators.push_back(op);
}

// A ")" closes the group of the nearest "(" on the stack; without one it pops nothing, so
// the operators before it still join the checks on both sides.
bool Compiler::closeGroup() {
    if (std::find(operators.begin(), operators.end(), u'(') == operators.end()) return false;
    while (!operators.empty()) {
        char16_t op = operators.back();
        operators.pop_back();
        if (op == u'(') break;
        apply(op);
    }
    return true;
}

NodePtr Compiler::run(plat::WStringView text) {
    size_t wordStart = plat::WStringView::npos;
    // One step past the end, with a null character, ends a word that runs up to the end of the
    // text.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u'\0';
        if (i < text.size() && isWordChar(c)) {
            if (wordStart == plat::WStringView::npos) wordStart = i;
            continue;
        }
        if (wordStart != plat::WStringView::npos) {
            size_t end = i;
            // The message is swallowed whole, so operators inside it are not read. In
            // "nonull(x)&num" the "(" is at 6 and the ")" at 8, so end is 9 and scanning resumes
            // at the "&".
            if (c == u'(') {
                size_t close = text.find(u')', i);
                end = close == plat::WStringView::npos ? text.size() : close + 1;
            }
            pushLeaf(text.substr(wordStart, end - wordStart));
            wordStart = plat::WStringView::npos;
            if (c == u'(') {
                i = end - 1;  // the loop steps past the ")"
                continue;
            }
        }
        if (c == u'&' || c == u'|' || c == u'~' || c == u'(') {
            pushOperator(c);
        } else if (c == u')' && !closeGroup()) {
            problems.unbalancedClose = true;
        }
    }
    while (!operators.empty()) {
        apply(operators.back());
        operators.pop_back();
    }
    // A text without any word, such as "&", leaves no operand and gives null.
    if (operands.empty()) return nullptr;
    return std::move(operands.back());
}

}  // namespace

NodePtr InputCheck::compile(plat::WStringView expression, const InputCheck& check,
                            Problems* problems) {
    // Stands in when the caller wants no report, so the compiler can write without testing for
    // null.
    Problems ignored;
    Problems& report = problems ? *problems : ignored;
    if (expression.size() > kMaxExpressionLength) {
        report.tooLong = true;
        return nullptr;
    }
    Compiler compiler(check, report);
    return compiler.run(expression);
}

NodePtr InputCheck::makeLeaf(plat::WStringView text, const InputCheck& check) {
    size_t open = text.find(u'(');
    // Without a "(" open is npos, and substr takes the whole text as the name.
    plat::WStringView name = text.substr(0, open);
    if (name.empty()) return nullptr;
    plat::WString message;
    if (open != plat::WStringView::npos) {
        size_t close = text.find(u')', open);
        // A message whose ")" is absent stays empty.
        if (close != plat::WStringView::npos) message = text.substr(open + 1, close - open - 1);
    }
    for (const Leaf& leaf : kLeaves)
        if (plat::equalsNoCase(name, leaf.name)) return leaf.make(check, std::move(message));
    return std::make_unique<UnknownCheck>(&check, std::move(message));
}

int NotNullCheck::evaluate() {
    return target->value.empty() ? 1 : 0;
}

int NumberCheck::evaluate() {
    // An empty value passes, as there is no character to refuse; "nonull & num" demands at least
    // one digit. A sign or a decimal point fails.
    for (char16_t c : target->value)
        if (c < u'0' || c > u'9') return 2;
    return 0;
}

int AndCheck::evaluate() {
    if (!left) return 0;
    int r = left->evaluate();
    message = left->getMessage();
    // A failing left side ends the check, so its code and message stand and the right side is not
    // run.
    if (r != 0 || !right) return r;
    r = right->evaluate();
    message = right->getMessage();
    return r;
}

int OrCheck::evaluate() {
    if (!left) return 0;
    int l = left->evaluate();
    message = left->getMessage();
    if (l == 0) return 0;
    if (!right) return l;
    int r = right->evaluate();
    if (r == 0) {
        message = right->getMessage();
        return 0;
    }
    message = left->getMessage() + u" | " + right->getMessage();
    // With sides that fail with 4 and 2 the result is 6, so a caller can still tell both causes
    // apart.
    return l | r;
}

int NotCheck::evaluate() {
    if (!left) return 0;
    message = left->getMessage();
    return left->evaluate() == 0 ? 4 : 0;
}
