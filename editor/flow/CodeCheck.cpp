#include "editor/flow/CodeCheck.h"

#include "common/MessageBox.h"
#include "common/Vector.h"
#include "data/CodeSyntax.h"
#include "data/CodeTables.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <limits>

namespace {

// Set by every error reported since the last CheckCode.
int g_bCodeError = 0;
// The generator of "rand": the project's linear congruential one, 0..32767.
uint32_t g_nCodeRandState = 1;

int CodeRand()
{
    g_nCodeRandState = g_nCodeRandState * 214013u + 2531011u;
    return static_cast<int>((g_nCodeRandState >> 16) & 32767u);
}

void Fail(const char* fmt, const std::string& cp932)
{
    g_bCodeError = 1;
    ErrorBoxF(fmt, U8(cp932).c_str());
}

void FailPlain(const char* text)
{
    g_bCodeError = 1;
    ErrorBoxF("%s", text);
}

int32_t CheckText(const std::string& text, int depth);

int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A number word: digits after an optional "-" or "+", at least one.
bool ReadNumber(const std::string& word, int32_t& value)
{
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (i == word.size())
        return false;
    // Past the 32-bit range the value saturates.
    int64_t v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return false;
        v = std::min<int64_t>(v * 10 + (word[i] - '0'), int64_t{1} << 32);
    }
    if (word[0] == '-')
        v = -v;
    value = static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
    return true;
}

// Classifies word into a term; false after its error box. object is the
// prefix the word follows.
bool MakeTerm(const std::string& word, int object, int32_t* placeholder, CODETOKEN& term)
{
    const size_t n = word.size();
    int index = CodeTableFind(CodeOpName, word.data(), n);
    if (index >= 0) {
        term.Init(0, nullptr, CODETOKEN::kOperator);
        term.m_nOperator = index;
        return true;
    }
    for (int s = 0; CodeScopeName[s][0] != '\0'; ++s) {
        if (word[0] == CodeScopeName[s][0]) {
            if (!CodeVarInRange(CodeLeadingInt(std::string_view(word).substr(1)))) {
                Fail(kCodeBoxVarRange, word);
                return false;
            }
            term.Init(*placeholder, placeholder, CODETOKEN::kVariable);
            return true;
        }
    }
    if ((index = CodeTableFind(CodeMemberName, word.data(), n)) >= 0) {
        if (object == kCodeObjSystem) {
            Fail(kCodeBoxSysMember, word);
            return false;
        }
        term.Init(*placeholder, placeholder, CODETOKEN::kMember);
        term.m_nMember = index;
    } else if ((index = CodeTableFind(CodeSystemName, word.data(), n)) >= 0) {
        term.Init(*placeholder, placeholder, CODETOKEN::kSystem);
        term.m_nSystem = index;
    } else {
        int32_t value = 0;
        if (!ReadNumber(word, value)) {
            Fail("定数 \"%s\" が認識できません！", word);
            return false;
        }
        term.Init(value, nullptr, CODETOKEN::kConst);
        return true;
    }
    term.m_nMin = 0;
    term.m_nMax = std::numeric_limits<int32_t>::max();
    return true;
}

// Reads the words of t into terms; false after the error box of the first
// fault among them.
bool ReadTerms(const std::string& t, int32_t* placeholder, cVector<CODETOKEN>& terms)
{
    std::string word;
    int object = kCodeObjMy;
    for (size_t i = 0; i <= t.size(); ++i) {
        const char ch = i < t.size() ? t[i] : ' ';
        if (ch == ' ') {
            if (word.empty())
                continue;
            CODETOKEN term;
            if (!MakeTerm(word, object, placeholder, term))
                return false;
            terms.push_back(term);
            word.clear();
            object = kCodeObjMy;
        } else if (ch == '.') {
            // The object prefix names whose member or value follows; the
            // check reads none of them.
            object = CodeTableFind(CodeObjName, word.data(), word.size());
            if (object < 0) {
                Fail("オブジェクト \"%s.\" が認識できません！", word);
                return false;
            }
            word.clear();
        } else {
            word += ch;
        }
    }
    // Every operator takes a value on each side.
    const int lonely = CodeOperatorWithoutValue(terms.data(), terms.size());
    if (lonely >= 0) {
        Fail(kCodeBoxNoValue, CodeOpName[terms[static_cast<size_t>(lonely)].m_nOperator]);
        return false;
    }
    return true;
}

// a op b; false after an error box.
bool Apply(int op, const CODETOKEN& a, const CODETOKEN& b, const std::string& t, int32_t& result)
{
    const int64_t x = a.m_nValue, y = b.m_nValue;
    switch (op) {
    case kCodeOpAssign:
        if (!a.m_lpStorage) {
            FailPlain("\"=\" の左辺に代入できません！");
            return false;
        }
        result = std::clamp(b.m_nValue, a.m_nMin, a.m_nMax);
        *static_cast<int32_t*>(a.m_lpStorage) = result;
        return true;
    case kCodeOpAdd: result = Wrap(x + y); return true;
    case kCodeOpSub: result = Wrap(x - y); return true;
    case kCodeOpMul: result = Wrap(x * y); return true;
    default: break;
    }
    if (y == 0) {
        Fail("0除算が行われました！(%s)", t);
        return false;
    }
    // -2147483648 by -1 wraps to itself, remainder 0.
    result = op == kCodeOpDiv ? Wrap(x / y) : Wrap(x % y);
    return true;
}

// The index of the leftmost operator term of level, or -1.
int FindOperator(const cVector<CODETOKEN>& terms, int level)
{
    for (size_t i = 0; i < terms.size(); ++i)
        if (terms[i].m_nKind == CODETOKEN::kOperator && CodeOpLevel[terms[i].m_nOperator] == level)
            return static_cast<int>(i);
    return -1;
}

// The end of the group or call whose "(" is at open: the matching ")", or
// npos.
size_t FindClose(const std::string& s, size_t open)
{
    int depth = 0;
    for (size_t j = open + 1; j < s.size(); ++j) {
        if (s[j] == '(') {
            ++depth;
        } else if (s[j] == ')') {
            if (depth == 0)
                return j;
            --depth;
        }
    }
    return std::string::npos;
}

// The values of the arguments between the "(" at open and close, each
// checked with its own boxes; empty arguments are dropped.
cVector<int32_t> CallArguments(const std::string& s, size_t open, size_t close, int depth)
{
    cVector<int32_t> values;
    std::string arg;
    int level = 0;
    for (size_t k = open + 1; k <= close; ++k) {
        const char ch = s[k];
        if ((ch == ',' || ch == ')') && level == 0) {
            if (!arg.empty())
                values.push_back(CheckText(arg, depth + 1));
            arg.clear();
            continue;
        }
        if (ch == '(')
            ++level;
        else if (ch == ')')
            --level;
        arg += ch;
    }
    return values;
}

// rand(a, b): from the smaller to the larger, both included.
int32_t RandBetween(int32_t a, int32_t b)
{
    const int64_t lo = std::min(a, b), hi = std::max(a, b);
    return static_cast<int32_t>(lo + CodeRand() % (hi - lo + 1));
}

// CheckCodeExpr at a nesting depth: each group and each argument of a call
// is checked on its own, one deeper, and an error there leaves 0 in its
// place while the text goes on.
int32_t CheckText(const std::string& text, int depth)
{
    if (depth > kCodeMaxDepth) {
        g_bCodeError = 1;
        ErrorBoxF(kCodeBoxTooDeep, kCodeMaxDepth);
        return 0;
    }
    std::string s = text;
    size_t p = 0; // where the segment after the last space begins
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ') {
            p = i + 1;
            continue;
        }
        if (s[i] != '(')
            continue;
        const size_t close = FindClose(s, i);
        if (close == std::string::npos) {
            FailPlain("\")\"が見つかりません！");
            return 0;
        }
        int32_t value = 0;
        if (i == p) {
            value = CheckText(s.substr(i + 1, close - i - 1), depth + 1);
        } else {
            const std::string name = s.substr(p, s.find('(', p) - p);
            if (CodeTableFind(CodeFuncName, name.data(), name.size()) < 0)
                continue; // the word stays whole, parentheses and all
            const cVector<int32_t> args = CallArguments(s, i, close, depth);
            if (args.size() != 2) {
                Fail("関数 %s の引数が不正です！", name);
                return 0;
            }
            value = RandBetween(args[0], args[1]);
        }
        s = s.substr(0, p) + std::to_string(value) + s.substr(close + 1);
        i = p - 1; // scan the segment again from its start
    }
    return CheckCodeTerms(s, nullptr);
}

} // namespace

bool CheckCode(const std::string& text, cChara* subject)
{
    g_bCodeError = 0;
    g_nCodeRandState = 1;
    // The line ends at its first zero byte, where the game's reading ends.
    CheckCodeExpr(text.substr(0, text.find('\0')), subject);
    return g_bCodeError == 0;
}

int32_t CheckCodeExpr(const std::string& text, cChara*) { return CheckText(text, 0); }

int32_t CheckCodeTerms(const std::string& text, cChara*)
{
    int32_t placeholder = 1;
    cVector<CODETOKEN> terms;
    if (!ReadTerms(text, &placeholder, terms))
        return 0;
    bool applied = false;
    int32_t result = 0;
    for (int level = 0; level < kCodeOpLevels; ++level) {
        for (int at = FindOperator(terms, level); at >= 0; at = FindOperator(terms, level)) {
            const int op = terms[static_cast<size_t>(at)].m_nOperator;
            // ReadTerms left each operator a value on either side, and each
            // step keeps it so.
            if (at == 0 || at + 1 == static_cast<int>(terms.size())) {
                Fail(kCodeBoxNoValue, CodeOpName[op]);
                return 0;
            }
            if (!Apply(op, terms[static_cast<size_t>(at - 1)], terms[static_cast<size_t>(at + 1)], text, result))
                return 0;
            CODETOKEN number;
            number.Init(result, nullptr, CODETOKEN::kConst);
            terms[static_cast<size_t>(at - 1)] = number;
            terms.erase(terms.begin() + at, terms.begin() + at + 2);
            applied = true;
        }
    }
    if (applied)
        return result;
    return terms.empty() ? 0 : terms.back().m_nValue;
}
