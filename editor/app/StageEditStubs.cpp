// Placeholder of the brush picture in the stage view's line and rectangle
// previews, until the cell drawing is in; the frames are drawn already.
#include "editor/app/StageEditWnd.h"

void cStageEditWnd::DrawBrushCell(int, int, int) {}
