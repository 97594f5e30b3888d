// A recursive-descent parser for location paths and their predicates.
#include "path_parser.h"

#include <cstring>
#include <utility>

#include "node_text.h"

namespace xpath {
namespace detail {

namespace {

// Paths nest inside predicates; the bound keeps a hostile expression from exhausting the stack.
const int kMaxNesting = 32;

// Reads the expression once, left to right, with p_ as its only cursor. Each Parse method moves p_
// past what it accepts and returns false at the first byte it cannot use, which fails the whole
// expression.
class Parser {
public:
    Parser(const std::string& text, const Values& values)
        : p_(text.data()), end_(text.data() + text.size()), values_(values) {}

    // Trailing blanks are allowed, but any other leftover byte, such as the "]" of "a]", fails the
    // expression.
    bool ParseWhole(Path* path) {
        if (!ParseLocationPath(path)) {
            return false;
        }
        SkipBlanks();
        return p_ == end_;
    }

private:
    void SkipBlanks() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) {
            ++p_;
        }
    }

    bool At(char c) const { return p_ < end_ && *p_ == c; }

    // Compares raw bytes without moving p_ or checking what follows, so a caller needing a whole
    // word checks that itself.
    bool AtText(const char* text) const {
        const size_t length = std::strlen(text);
        return static_cast<size_t>(end_ - p_) >= length && std::memcmp(p_, text, length) == 0;
    }

    bool Take(char c) {
        SkipBlanks();
        if (!At(c)) {
            return false;
        }
        ++p_;
        return true;
    }

    bool ReadName(std::string* name) {
        const size_t length = NameLength(p_, end_);
        if (length == 0) {
            return false;
        }
        name->assign(p_, length);
        p_ += length;
        return true;
    }

    // Decides whether "/" is followed by a step: a name, '.', '@' or '*' starts one, and anything
    // else leaves "/" as the root path.
    bool StartsStep() const {
        return At('.') || At('@') || At('*') || NameLength(p_, end_) > 0;
    }

    bool ParseLocationPath(Path* path) {
        // Each nested path entered from ParseOperand counts one level, and past kMaxNesting the
        // expression fails.
        if (++nesting_ > kMaxNesting) {
            return false;
        }
        SkipBlanks();
        // "//" is checked before "/", since At('/') also matches its first byte.
        if (AtText("//")) {
            p_ += 2;
            path->absolute = true;
            // "//" becomes a descendant-or-self step that must be followed by a step, so "//"
            // alone fails.
            AddDescendantOrSelf(path);
            if (!ParseStep(path)) {
                return false;
            }
        } else if (At('/')) {
            ++p_;
            path->absolute = true;
            SkipBlanks();
            // "/" alone is the root.
            if (StartsStep() && !ParseStep(path)) {
                return false;
            }
            // "/" stays a path with no steps, which the evaluator answers with the root.
            if (path->steps.empty()) {
                --nesting_;
                return true;
            }
        } else if (!ParseStep(path)) {
            return false;
        }
        for (;;) {
            SkipBlanks();
            if (AtText("//")) {
                p_ += 2;
                AddDescendantOrSelf(path);
            } else if (At('/')) {
                ++p_;
            } else {
                break;
            }
            if (!ParseStep(path)) {
                return false;
            }
        }
        FuseDescendantSteps(path);
        --nesting_;
        return true;
    }

    static void AddDescendantOrSelf(Path* path) {
        Step step;
        step.axis = Axis::DescendantOrSelf;
        step.test = NodeTest::AnyNode;
        path->steps.push_back(std::move(step));
    }

    // Fuses a descendant-or-self step and the child step after it into one Descendant step, unless
    // the child step's predicates use positions. "//a[2]" must keep the second a child of each
    // parent, while "//a[@x]" can become one walk of the subtree.
    static void FuseDescendantSteps(Path* path) {
        std::vector<Step>& steps = path->steps;
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            if (steps[i].axis != Axis::DescendantOrSelf || steps[i + 1].axis != Axis::Child) {
                continue;
            }
            bool usesPosition = false;
            for (const Predicate& predicate : steps[i + 1].predicates) {
                usesPosition = usesPosition || predicate.usesPosition;
            }
            if (!usesPosition) {
                steps[i + 1].axis = Axis::Descendant;
                // After the erase, index i holds the fused step, whose axis is no longer
                // DescendantOrSelf, so the loop moves on without skipping a pair.
                steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    bool ParseStep(Path* path) {
        SkipBlanks();
        Step step;
        // ".." is checked before "." for the same first-byte reason.
        if (AtText("..")) {
            p_ += 2;
            step.axis = Axis::Parent;
            path->steps.push_back(std::move(step));
            return true;  // XPath allows no predicate after "." or ".."
        }
        if (At('.')) {
            ++p_;
            step.axis = Axis::Self;
            path->steps.push_back(std::move(step));
            return true;
        }
        // '@' changes only the axis. The node test that follows is parsed as for elements, so "@*"
        // takes every attribute.
        if (At('@')) {
            ++p_;
            SkipBlanks();
            step.axis = Axis::Attribute;
        }
        if (!ParseNodeTest(&step)) {
            return false;
        }
        for (;;) {
            SkipBlanks();
            if (!At('[')) {
                break;
            }
            ++p_;
            Predicate predicate;
            if (!ParsePredicate(&predicate)) {
                return false;
            }
            step.predicates.push_back(std::move(predicate));
        }
        path->steps.push_back(std::move(step));
        return true;
    }

    bool ParseNodeTest(Step* step) {
        if (At('*')) {
            ++p_;
            step->test = NodeTest::AnyName;
            return true;
        }
        std::string name;
        if (!ReadName(&name)) {
            return false;
        }
        SkipBlanks();
        // A name without "(" is a name test. Blanks may sit between a name and "(".
        if (!At('(')) {
            step->test = NodeTest::Named;
            step->name = std::move(name);
            return true;
        }
        ++p_;
        // Only text() and node() are accepted here; "comment()" or "last()" as a step fails.
        if (name == "text") {
            step->test = NodeTest::Text;
        } else if (name == "node") {
            step->test = NodeTest::AnyNode;
        } else {
            return false;
        }
        return Take(')');
    }

    // After "[": terms joined by "and" / "or", then "]".
    bool ParsePredicate(Predicate* predicate) {
        predicate->anyOf.emplace_back();
        for (;;) {
            Term term;
            if (!ParseTerm(&term, predicate)) {
                return false;
            }
            predicate->anyOf.back().push_back(std::move(term));
            SkipBlanks();
            if (At(']')) {
                ++p_;
                break;
            }
            std::string word;
            // Between terms only the words "and" and "or" are read. "and" extends the current
            // group and "or" opens a new one, so "and" binds tighter: "[@a or @b and @c]" becomes
            // {@a} or {@b, @c}.
            if (!ReadName(&word)) {
                return false;
            }
            if (word == "or") {
                predicate->anyOf.emplace_back();
            } else if (word != "and") {
                return false;
            }
        }
        // Only a predicate made of one bare number or last() selects by position; "[2 and @x]"
        // treats 2 as a truth value.
        if (predicate->anyOf.size() == 1 && predicate->anyOf[0].size() == 1) {
            const Term& only = predicate->anyOf[0][0];
            predicate->byPosition = !only.compares && (only.left.kind == Operand::Kind::Number ||
                                                       only.left.kind == Operand::Kind::Last);
        }
        // usesPosition may already be set by ParseOperand on meeting last().
        predicate->usesPosition = predicate->usesPosition || predicate->byPosition;
        return true;
    }

    bool ParseTerm(Term* term, Predicate* predicate) {
        if (!ParseOperand(&term->left, predicate)) {
            return false;
        }
        SkipBlanks();
        if (At('=')) {
            ++p_;
        } else if (AtText("!=")) {
            p_ += 2;
            term->equal = false;
        } else {
            // Without "=" or "!=" the operand stands alone as the whole term.
            return true;
        }
        term->compares = true;
        return ParseOperand(&term->right, predicate);
    }

    bool ParseOperand(Operand* operand, Predicate* predicate) {
        SkipBlanks();
        if (At('"') || At('\'')) {
            // GBK trail bytes start at 0x40, so a quote byte always closes the text.
            const char quote = *p_++;
            // There are no escapes: the text runs to the next byte equal to the opening quote, and
            // a missing close quote fails.
            const char* close = static_cast<const char*>(
                std::memchr(p_, quote, static_cast<size_t>(end_ - p_)));
            if (!close) {
                return false;
            }
            operand->kind = Operand::Kind::Text;
            operand->text.assign(p_, close);
            p_ = close + 1;
            return true;
        }
        if (At('$')) {
            ++p_;
            if (!(At('1') || At('2') || At('3') || At('4') || At('5') || At('6') || At('7') ||
                  At('8') || At('9'))) {
                return false;
            }
            // "$1" maps to index 0.
            const size_t index = static_cast<size_t>(*p_ - '1');
            ++p_;
            // A digit or a name byte right after the placeholder digit fails, so "$10" or "$1a" is
            // not read as "$1".
            if (p_ < end_ && (NameLength(p_, end_) > 0 || (*p_ >= '0' && *p_ <= '9'))) {
                return false;
            }
            if (index >= values_.size()) {
                return false;
            }
            operand->kind = Operand::Kind::Text;
            // The value becomes a Text operand as it is and is never parsed, whatever it holds.
            operand->text = values_[index];
            return true;
        }
        bool negative = false;
        // '-' may be followed by blanks but must lead to a number literal; "-a" fails.
        if (At('-')) {
            ++p_;
            SkipBlanks();
            negative = true;
        }
        const size_t numberLength = NumberLength(p_, end_);
        if (numberLength > 0) {
            operand->kind = Operand::Kind::Number;
            operand->number = NumberOfLiteral(p_, numberLength);
            if (negative) {
                operand->number = -operand->number;
            }
            p_ += numberLength;
            return true;
        }
        if (negative) {
            return false;
        }
        // "last" must be a whole name followed by "(" and ")", with blanks allowed. Otherwise p_
        // goes back and the word is read as a path, so "[last]" and "[lastName]" test child
        // elements.
        if (AtText("last")) {
            const char* save = p_;
            p_ += 4;
            if (NameLength(save, end_) == 4 && Take('(') && Take(')')) {
                operand->kind = Operand::Kind::Last;
                predicate->usesPosition = true;
                return true;
            }
            p_ = save;
        }
        // Anything else is a nested relative or absolute path, counted against kMaxNesting.
        auto path = std::make_shared<Path>();
        if (!ParseLocationPath(path.get())) {
            return false;
        }
        operand->kind = Operand::Kind::Path;
        operand->path = std::move(path);
        return true;
    }

    const char* p_;
    const char* end_;
    const Values& values_;
    int nesting_ = 0;
};

}  // namespace

bool ParseExpression(const std::string& expression, const Values& values, Path* path) {
    *path = Path();
    Parser parser(expression, values);
    return parser.ParseWhole(path);
}

}  // namespace detail
}  // namespace xpath
