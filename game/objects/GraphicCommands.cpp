// The effect, character effect, screen effect, picture, screen colour and
// background commands.
#include "game/objects/CommandBodies.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "game/core/DDraw.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <cstdlib>

namespace {

enum : int { kPosCentre = 0, kPosChara, kPosPlayer, kPosScreenCell, kPosStageCell };

// percent % of size, rounded to the nearest pixel with halves away from 0.
int Scaled(int size, int percent)
{
    const long long n = static_cast<long long>(size) * percent;
    const long long r = (std::llabs(n) + 50) / 100;
    return static_cast<int>(n < 0 ? -r : r);
}

// The index into a database table; one outside it is logged (the game is
// asked to close) and entry 0 is used.
template <class T>
int TableIndex(const cVector<T>& table, int index)
{
    if (table.InRange(index))
        return index;
    ReportAccessFailure('V', index, static_cast<long long>(table.size()), sizeof(T));
    return 0;
}

void DrawnCentre(const cChara& c, double* x, double* y)
{
    *x = c.m_dX - c.m_nDrawOffX + c.m_nDrawW / 2;
    *y = c.m_dY - c.m_nDrawOffY + c.m_nDrawH / 2;
}

// Takes the picture shown last off the lists, with its surface.
void DropLastPicture(cScenePlay& scene)
{
    if (scene.m_PictureList.empty() || scene.m_PictureSurface.empty())
        return;
    scene.m_PictureList.pop_back();
    DDRemoveOffScreen(scene.m_PictureSurface, scene.m_PictureInfo, &scene.m_PictureSurface.back());
}

// Loads the image of a picture entry as the last picture surface; false
// (reported, the game asked to close, nothing added) when it cannot be read.
bool LoadPicture(cScenePlay& scene, const std::string& path)
{
    DDSURFACEINFO info;
    info.Set(path, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    scene.m_PictureInfo.push_back(info);
    scene.m_PictureSurface.emplace_back();
    if (DDCreateOffScreenFromFile(&scene.m_PictureSurface.back(), path, 1, g_nColorDepth, 0, 0, 0, 0, 0, 0, 0) == 0)
        return true;
    // The surface list stays in step with the shown pictures.
    DDRemoveOffScreen(scene.m_PictureSurface, scene.m_PictureInfo, &scene.m_PictureSurface.back());
    ErrorBoxF("%s 読み込み失敗！", U8(path).c_str());
    ECLogF("%s 読み込み失敗！", U8(path).c_str());
    SysRequestClose();
    return false;
}

} // namespace

void EffectPos(double* x, double* y, int w, int h, const cChara* chara, int mode, int cx, int cy, int dx, int dy)
{
    const cScenePlay& scene = PlayScene();
    const double sx = scene.m_AxisX.m_dPos, sy = scene.m_AxisY.m_dPos;
    const cChara* centred = mode == kPosChara ? chara : mode == kPosPlayer && !Player.empty() ? &Player[0] : nullptr;
    if (centred) {
        DrawnCentre(*centred, x, y);
        *x += double(dx) - w / 2;
        *y += double(dy) - h / 2;
        return;
    }
    // The cells and offsets are the command's, any value a file holds: the
    // place is worked out in doubles, exact for every int.
    switch (mode) {
    case kPosScreenCell:
        *x = sx + double(cx) * 32 + dx;
        *y = sy + double(cy) * 32 + dy;
        break;
    case kPosStageCell:
        // Stage pixels begin ten cells before the first cell.
        *x = (double(cx) + 10) * 32 + dx;
        *y = (double(cy) + 10) * 32 + dy;
        break;
    default:
        *x = sx + 320 - w / 2 + double(dx);
        *y = sy + 240 - h / 2 + double(dy);
        break;
    }
}

// --- Effects -------------------------------------------------------------------------

int DoEffect(cChara* chara, const cEdCommand& command)
{
    cScenePlay& scene = PlayScene();
    const int entry = CmdParam(command, 0);
    if (entry == 0) {
        scene.m_EffectList.clear();
        return 0;
    }
    const int index = TableIndex(Database.m_Effect, entry);
    const cEdEffect& e = Database.m_Effect[index];
    const int scale = CmdParam(command, 6), pause = CmdParam(command, 7);
    const int w = Scaled(e.m_nWidth, scale), h = Scaled(e.m_nHeight, scale);
    double x = 0, y = 0;
    EffectPos(&x, &y, w, h, chara, CmdParam(command, 1), CmdParam(command, 2), CmdParam(command, 3),
              CmdParam(command, 4), CmdParam(command, 5));
    cEffectInst inst;
    inst.Init(index, x, y, w, h, pause);
    scene.m_EffectList.push_back(inst);
    if (!pause)
        return 0;
    // The game stands still for the whole animation.
    long long tenths = 0;
    for (const cEdEffectFrame& f : e.m_Frame)
        tenths += f.m_nTime;
    scene.m_PauseJob.Set(cPauseJob::kEffect, 0, static_cast<int>(6 * tenths), 0);
    scene.RunPauseJob(false);
    return 0;
}

int CmdEffect(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoEffect(chara, *command->m_lpCommand);
    return 0;
}

int DoCharaEffect(cChara* chara, const cEdCommand& command)
{
    if (chara)
        chara->m_Effect.StartChara(CmdParam(command, 0), CmdParam(command, 1), CmdParam(command, 2));
    return 0;
}

int CmdCharaEffect(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoCharaEffect(chara, *command->m_lpCommand);
    return 0;
}

int DoScrEffect(cChara* /*chara*/, const cEdCommand& command)
{
    PlayScene().m_ScrEffect.Start(CmdParam(command, 0), CmdParam(command, 1), CmdParam(command, 2));
    return 0;
}

int CmdScrEffect(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoScrEffect(chara, *command->m_lpCommand);
    return 0;
}

// --- Pictures ------------------------------------------------------------------------

int DoPicture(cChara* chara, const cEdCommand& command)
{
    cScenePlay& scene = PlayScene();
    const int entry = CmdParam(command, 0);
    if (entry == 0) {
        scene.ReleasePictures();
        return 0;
    }
    const int index = TableIndex(Database.m_Picture, entry);
    const cEdPicture& p = Database.m_Picture[index];
    if (!LoadPicture(scene, p.m_strPath))
        return 0;
    const DDSURFACEDATA& image = scene.m_PictureSurface.back();
    const int scale = CmdParam(command, 7), timeMode = CmdParam(command, 8), pause = CmdParam(command, 10);
    const int frames = CmdTenthsAsFrames(command, 9, 9999);
    const int w = Scaled(image.nWidth, scale), h = Scaled(image.nHeight, scale);
    double x = 0, y = 0;
    EffectPos(&x, &y, w, h, chara, CmdParam(command, 1), CmdParam(command, 2), CmdParam(command, 3),
              CmdParam(command, 4), CmdParam(command, 5));
    cPictureInst inst;
    inst.Init(index, x, y, w, h, CmdParam(command, 6), scale, timeMode, frames, pause);
    scene.m_PictureList.push_back(inst);
    // Shown until the stage ends, a picture holds nothing up.
    if (!pause || (timeMode != cMessage::kUntilKey && timeMode != cMessage::kTimed))
        return 0;
    if (timeMode == cMessage::kUntilKey)
        scene.m_PauseJob.Set(cPauseJob::kPicture, 1, 0, 0);
    else
        scene.m_PauseJob.Set(cPauseJob::kPicture, 0, frames, 0);
    const size_t shown = scene.m_PictureList.size();
    scene.RunPauseJob(false);
    // A picture the drawing already ended took its surface with it.
    if (scene.m_PictureList.size() == shown)
        DropLastPicture(scene);
    return 0;
}

int CmdPicture(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoPicture(chara, *command->m_lpCommand);
    return 0;
}

// --- Screen colour and backgrounds ------------------------------------------------------

int DoScreenColor(cChara* /*chara*/, const cEdCommand& command)
{
    // A short (damaged) record reads its missing parameters as 0.
    cVector<int32_t> param = command.m_Param;
    if (param.size() < 8)
        param.resize(8, 0);
    PlayScene().m_ScreenColor.Start(param);
    return 0;
}

int CmdScreenColor(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoScreenColor(chara, *command->m_lpCommand);
    return 0;
}

int DoBackground(cChara* /*chara*/, const cEdCommand& command)
{
    cVector<cEdBackLayer>& layers = g_PlayStage.m_BackLayer;
    const int n = CmdParam(command, 0);
    if (n < 1 || static_cast<size_t>(n) > layers.size())
        return 0;
    int32_t& shown = layers[n - 1].m_bShowFirst;
    switch (CmdParam(command, 1)) {
    case 0: shown = 1; break;
    case 1: shown = 0; break;
    case 2: shown = !shown; break;
    default: break;
    }
    return 0;
}

int CmdBackground(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoBackground(chara, *command->m_lpCommand);
    return 0;
}
