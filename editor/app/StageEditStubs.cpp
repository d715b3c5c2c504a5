// Placeholders of the stage editor window's file operations and of the
// stage view's mouse editing and previews, so the window links before they
// are built; each does nothing and answers "nothing happened".
#include "editor/app/StageEditWnd.h"

int cStageEditWnd::OpenStage()
{
    return 0;
}

int cStageEditWnd::SaveStage(int)
{
    return 0;
}

int cStageEditWnd::ConfirmClose()
{
    return 1;
}

int cStageEditWnd::LoadStagePalette()
{
    return 0;
}

int cStageEditWnd::SaveStagePalette()
{
    return 0;
}

void cStageEditWnd::OnMouse(uint32_t, uintptr_t, intptr_t) {}
void cStageEditWnd::OnIdle() {}
void cStageEditWnd::SaveEditUndo() {}
void cStageEditWnd::PutCell(long long, int) {}
void cStageEditWnd::PenNormal(uint32_t) {}
void cStageEditWnd::PenLine(uint32_t) {}
void cStageEditWnd::PenRect(uint32_t) {}
void cStageEditWnd::PenFill(uint32_t) {}
void cStageEditWnd::PenEdit(uint32_t) {}
void cStageEditWnd::FillBlock(int, int, int, int) {}
void cStageEditWnd::FillChara(int, int, int, int) {}
void cStageEditWnd::FillItem(int, int, int, int) {}
void cStageEditWnd::OnRegionMouse(uint32_t) {}
void cStageEditWnd::PickUpRegion() {}
void cStageEditWnd::ClearRegion() {}
void cStageEditWnd::TurnRegion() {}
void cStageEditWnd::EditCell() {}
void cStageEditWnd::DrawCursor() {}
void cStageEditWnd::DrawBrushCell(int, int, int) {}
void cStageEditWnd::DrawLinePreview() {}
void cStageEditWnd::DrawRectPreview() {}
void cStageEditWnd::DrawRegionFrame() {}
