/*
 * Reads the leading number of a text and finds an operator that lacks a neighbouring value.
 */
#include "data/CodeSyntax.h"

int32_t CodeLeadingInt(std::string_view s)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t v = 0;
    // Adding stops past the int32 range, so v cannot overflow: "99999999999" stops at 9999999999
    // and gives 2147483647.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (v <= INT32_MAX)
            v = v * 10 + (s[i] - '0');
    if (negative)
        v = -v;
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

int CodeOperatorWithoutValue(const OPERAND* ops, size_t count)
{
    auto isOperator = [&](size_t i) { return ops[i].m_nKind == OPERAND::kOperator; };
    for (size_t i = 0; i < count; ++i) {
        if (!isOperator(i))
            continue;
        // The end tests come first, keeping both neighbour indexes inside ops.
        if (i == 0 || i + 1 == count || isOperator(i - 1) || isOperator(i + 1))
            return static_cast<int>(i);
    }
    return -1;
}
