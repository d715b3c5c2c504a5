// The fixture of the stage editor window's tests on the headless window
// platform: a temporary project, the editor configuration, an empty stage
// and palette, the stage document reset, and the window opened on demand
// and closed after each test.
#pragma once

#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

class cStageWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        SysSetMessageBoxAnswers("");
        RegisterStageEditTemplate();
        cDlg::SetAutoScrollIds(IDC_STAGE_HSCROLL, IDC_STAGE_VSCROLL);
        std::filesystem::create_directories("e_data");
        std::filesystem::create_directories("data");
        EditConfig.Init();
        EditConfig.SyncSizes();
        Stage.Init();
        CommonPalette.Init();
        cRecordContext& ctx = RecordContext();
        ctx.Common = CommonPalette.Entries();
        ctx.Stage = Stage.PaletteEntries();
        StageDoc.Reset();
        StageDoc.FreeUndo();
        MouseTrack.Reset();
    }
    void TearDown() override
    {
        CloseWindow();
        m_Platform.DispatchPosted();
        StageDoc.Reset();
        StageDoc.FreeUndo();
        Stage.Init();
        EditConfig.Init();
        SysSetMessageBoxAnswers("");
        SysSetWndPlatform(nullptr);
    }
    // A stage of w x h cells, open, with an undo history of `depth`.
    void OpenStage(int w, int h, int depth)
    {
        ASSERT_TRUE(Stage.SetSize(w, h, false, false));
        Stage.m_nUndoNum = depth;
        StageDoc.m_bStageOpen = 1;
        StageDoc.m_strPath = "data\\stg4\\t.stg4_441";
        StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    }
    // The stage editor window with its palette windows.
    cStageEditWnd* OpenWindow()
    {
        m_lpWnd = new cStageEditWnd(IDD_STAGE_EDIT, nullptr, 1, &WndManager);
        g_lpStageEditWnd = m_lpWnd;
        m_lpWnd->Create(0, true);
        m_lpWnd->CreatePaletteWindows();
        return m_lpWnd;
    }
    void CloseWindow()
    {
        delete m_lpWnd;
        m_lpWnd = nullptr;
        g_lpStageEditWnd = nullptr;
    }
    HWND Wnd() const { return m_lpWnd->m_hWnd; }
    void Command(int id) { SendMessage(Wnd(), WM_COMMAND, MAKEWPARAM(unsigned(id), 0), 0); }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    cStageEditWnd* m_lpWnd = nullptr;
};
