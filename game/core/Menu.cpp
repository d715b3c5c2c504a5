// Menu boxes of terms.
#include "game/core/Menu.h"

#include "data/EdSystem.h"
#include "game/core/Font.h"
#include "platform/system/Text.h"

#include <algorithm>

cCursorStack g_MenuCursor;

namespace {

// Characters as the menus count them: a double-byte character one, a line
// feed none.
int TermChars(const std::string& s)
{
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        size_t len = Cp932CharLen(s, i);
        if (!(len == 1 && s[i] == '\n'))
            ++n;
        i += len;
    }
    return n;
}

const std::string& Term(int i) { return SystemData.m_Term[i]; }

// The box width in cells.
int BoxCells(int first, int count, int cursorColumn)
{
    int w = 0;
    for (int i = 0; i < count; ++i)
        w = std::max(w, TermChars(Term(first + i)));
    return cursorColumn ? w + 1 : w;
}

} // namespace

int GetMenuBoxLeft(int centreX, int first, int count, int cursorColumn)
{
    return centreX - BoxCells(first, count, cursorColumn) * 16 / 2;
}

void DrawMenuBox(int x, int y, int first, int count, int cursorColumn)
{
    if (count <= 0)
        return;
    int w = BoxCells(first, count, cursorColumn);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (cursorColumn)
            text += ' ';
        text += Term(first + i);
        text += '\n';
    }
    // The terms are the author's texts: never a format of their own.
    cDDFont::DrawBoxF(&g_Font[1], &g_sdBackBuffer, x, y, w * 16, count * 16, "%s", text.c_str());
}
