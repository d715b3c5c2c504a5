#include "data/CodeSyntax.h"

#include "data/CodeTables.h"
#include "platform/system/Text.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Groups nest at most this deep, as the evaluator allows.
constexpr int kMaxDepth = 64;

std::string Format(const char* fmt, const std::string& cp932)
{
    const std::string word = U8(cp932);
    std::vector<char> buf(std::string(fmt).size() + word.size() + 1);
    std::snprintf(buf.data(), buf.size(), fmt, word.c_str());
    return buf.data();
}

size_t MatchingParen(const std::string& s, size_t open)
{
    int level = 0;
    for (size_t k = open + 1; k < s.size(); ++k) {
        if (s[k] == '(')
            ++level;
        else if (s[k] == ')' && level-- == 0)
            return k;
    }
    return std::string::npos;
}

bool IsNumber(const std::string& w)
{
    size_t i = !w.empty() && (w[0] == '-' || w[0] == '+') ? 1 : 0;
    if (i == w.size())
        return false;
    for (; i < w.size(); ++i)
        if (w[i] < '0' || w[i] > '9')
            return false;
    return true;
}

std::string Segment(const std::string& text, int depth);

// The words of a text without groups or calls.
std::string Terms(const std::string& text)
{
    // One entry a value (false) or an operator (true), in order.
    std::vector<std::pair<bool, int>> seq;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ')
            continue;
        std::string token = text.substr(start, i - start);
        start = i + 1;
        if (token.empty())
            continue;
        // Every part before a "." names an object.
        int object = kCodeObjMy;
        size_t dot;
        while ((dot = token.find('.')) != std::string::npos) {
            const std::string prefix = token.substr(0, dot);
            object = CodeTableFind(CodeObjName, prefix.data(), prefix.size());
            if (object < 0)
                return Format("オブジェクト \"%s.\" が認識できません！", prefix);
            token.erase(0, dot + 1);
        }
        if (token.empty())
            continue;
        const int op = CodeTableFind(CodeOpName, token.data(), token.size());
        if (op >= 0) {
            seq.push_back({true, op});
            continue;
        }
        if (token[0] == CodeScopeName[0][0] || token[0] == CodeScopeName[1][0]) {
            const int32_t n = CodeLeadingInt(std::string_view(token).substr(1));
            if (n < 0 || n >= kCodeVarCount)
                return Format("変数 %s は範囲外です！", token);
            seq.push_back({false, 0});
            continue;
        }
        if (CodeTableFind(CodeMemberName, token.data(), token.size()) >= 0) {
            if (object == kCodeObjSystem)
                return Format("オブジェクト \"%s.\" が認識できません！", CodeObjName[kCodeObjSystem]);
            seq.push_back({false, 0});
            continue;
        }
        if (CodeTableFind(CodeSystemName, token.data(), token.size()) >= 0 || IsNumber(token)) {
            seq.push_back({false, 0});
            continue;
        }
        return Format("定数 \"%s\" が認識できません！", token);
    }
    for (size_t i = 0; i < seq.size(); ++i) {
        if (!seq[i].first)
            continue;
        if (i == 0 || i + 1 == seq.size() || seq[i - 1].first || seq[i + 1].first)
            return Format("演算子 \"%s\" の左右に値がありません！", CodeOpName[seq[i].second]);
    }
    return std::string();
}

// A text with its groups and calls: each is read and stands for a value.
std::string Segment(const std::string& text, int depth)
{
    if (depth > kMaxDepth)
        return "\")\"が見つかりません！";
    std::string out;
    size_t word = 0;
    for (size_t h = 0; h < text.size(); ++h) {
        const char c = text[h];
        if (c == ' ') {
            out += c;
            word = out.size();
            continue;
        }
        if (c != '(') {
            out += c;
            continue;
        }
        const std::string name = out.substr(word);
        const int function = name.empty() ? -1 : CodeTableFind(CodeFuncName, name.data(), name.size());
        const size_t close = MatchingParen(text, h);
        if (close == std::string::npos)
            return function >= 0 ? Format("関数 %s で\")\"が見つかりません！", name) : "\")\"が見つかりません！";
        if (!name.empty() && function < 0) {
            out += c; // no function: the word stays whole, and is no word of the language
            continue;
        }
        if (name.empty()) {
            const std::string fault = Segment(text.substr(h + 1, close - h - 1), depth + 1);
            if (!fault.empty())
                return fault;
        } else {
            int args = 0, level = 0;
            size_t piece = h + 1;
            for (size_t k = h + 1; k <= close; ++k) {
                const char a = text[k];
                if (a == '(') {
                    ++level;
                } else if (a == ')' && level > 0) {
                    --level;
                } else if ((a == ',' && level == 0) || k == close) {
                    if (k > piece) {
                        const std::string fault = Segment(text.substr(piece, k - piece), depth + 1);
                        if (!fault.empty())
                            return fault;
                        ++args;
                    }
                    piece = k + 1;
                }
            }
            if (args != 2)
                return Format("関数 %s の引数が不正です！", name);
        }
        out.resize(word);
        out += "0";
        h = close;
    }
    return Terms(out);
}

} // namespace

std::string CodeTextFault(const std::string& text)
{
    std::string line = text;
    const size_t zero = line.find('\0');
    if (zero != std::string::npos)
        line.resize(zero);
    return Segment(line, 0);
}

int32_t CodeLeadingInt(std::string_view s)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (v <= INT32_MAX)
            v = v * 10 + (s[i] - '0');
    if (negative)
        v = -v;
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}
