// A dialog template built item by item, for the builders of the editor's
// larger pages. Positions and sizes are dialog units; texts are UTF-8.
// Static texts and group boxes without a control id get IDC_STATIC.
#pragma once

#include "common/NativeWnd.h"

#include <string>

constexpr int IDC_STATIC = -1;

struct cTemplateItems {
    DLGTEMPLATE t;

    cTemplateItems(const char* caption, int cx, int cy, uint32_t style)
    {
        t.strCaption = caption;
        t.cx = cx;
        t.cy = cy;
        t.dwStyle = style;
    }
    void Add(int id, eCtrlKind kind, const std::string& text, int x, int y, int cx, int cy, uint32_t style = 0)
    {
        t.vItems.push_back({id, kind, text, x, y, cx, cy, style});
    }
    // A static text; one of more than one line wraps at its width.
    void Label(const std::string& text, int x, int y, int cx, int cy = 8)
    {
        Add(IDC_STATIC, eCtrlKind::Static, text, x, y, cx, cy, cy > 10 ? BS_MULTILINE : 0);
    }
    void Group(int id, const std::string& text, int x, int y, int cx, int cy)
    {
        Add(id, eCtrlKind::GroupBox, text, x, y, cx, cy);
    }
    // A check box; one taller than a line wraps its text at its width.
    void Check(int id, const std::string& text, int x, int y, int cx, int cy = 10)
    {
        Add(id, eCtrlKind::CheckBox, text, x, y, cx, cy, cy > 12 ? BS_MULTILINE : 0);
    }
    void Edit(int id, int x, int y, int cx, int cy = 12) { Add(id, eCtrlKind::Edit, "", x, y, cx, cy); }
    // An edit with its up-down button right beside it.
    void EditSpin(int id, int spin, int x, int y, int cx)
    {
        Edit(id, x, y, cx);
        Add(spin, eCtrlKind::Spin, "", x + cx, y, 9, 12);
    }
    void Combo(int id, int x, int y, int cx) { Add(id, eCtrlKind::ComboBox, "", x, y, cx, 120); }
    void Button(int id, const std::string& text, int x, int y, int cx, int cy = 13)
    {
        Add(id, eCtrlKind::Button, text, x, y, cx, cy);
    }
};
