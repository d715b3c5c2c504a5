// EDITINFO: what a list page hands to the dialog that edits one record of
// the list (a condition, a key condition, a command). The record lives in
// the page's work copy and the dialog edits it in place through its bound
// controls; every dialog keeps a copy of the request itself.
#pragma once

#include <cstdint>

struct EDITINFO {
    void* lpData = nullptr; // the record being edited
    int32_t bNew = 0;       // 1: the page inserted the record for this edit (defaults are written)
    int32_t bFlow = 0;      // 1: a flow page's condition list (read by the condition chooser only)
};
