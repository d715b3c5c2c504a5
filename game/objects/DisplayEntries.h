// The play scene's display entries: texts and icons shown over the play
// (cMessage), running effects (cEffectInst) and shown pictures
// (cPictureInst). The scene keeps a list of each (m_MessageList,
// m_EffectList, m_PictureList), draws every entry once per frame and
// erases an entry whose Draw returns 1.
//
// Draw takes the surface drawn to and `frozen`: 1 whenever the scene draws
// outside its running play state. A frozen scene advances neither times nor
// animations, except those of entries made by the pause that froze it
// (m_bPause). Positions of effects and pictures are stage pixels (the
// play field, margins included); the scroll axes of the play scene map
// them to the screen. Everything runs on the game thread, or on the pause
// thread while the game thread waits for it.
#pragma once

#include "common/AnimePlayer.h"
#include "game/objects/Geometry.h"

#include <cstdint>
#include <string>

struct DDSURFACEDATA;
struct DDSURFACEINFO;

// A message window, the rising icon of a taken item or of an extra life, or
// a bare timer that draws nothing.
//
// A text window (kind 1) renders its text once into a surface of its own,
// kept in the play scene's message-window lists (m_MessageSurface,
// m_MessageInfo) from Init until the entry ends; every frame only copies
// that surface. Copies share the surface (the scene's list keeps copies);
// the destructor frees only the text. Whoever erases an entry that has not
// ended by itself (a pausing message's hand-over, the stage set-up)
// releases its surface.
class cMessage {
public:
    enum : int32_t { kTimer = 0, kText = 1, kItemIcon = 2, kLifeIcon = 3 };
    enum : int32_t { kUntilKey = 0, kUntilStageEnd = 1, kTimed = 2 };

    DDSURFACEDATA* m_lpSurface = nullptr;   // kind 1: the rendered text
    DDSURFACEINFO* m_lpSurfaceInfo = nullptr; // its descriptor
    int32_t m_nKind = 0;
    std::string m_strText; // CP932, variables already expanded
    int32_t m_nIconKind = 0, m_nIconIndex = 0, m_nIconFrame = 0; // kind 2: the half-size cell
    // 0 screen centre; 1..3 above, below, on the centre of the followed
    // object (4..6 the same, the object being player 1); 7 screen cells;
    // 8 stage cells. Above 8: as 0.
    int32_t m_nPosMode = 0;
    int32_t m_nCellX = 0, m_nCellY = 0; // modes 7 and 8
    int32_t m_nOffX = 0, m_nOffY = 0;   // pixels, every mode
    int32_t m_nWidth = 0, m_nHeight = 0; // pixels
    int32_t m_bKeepOnScreen = 0;
    int32_t m_nTimeMode = 0;   // kUntilKey, kUntilStageEnd, kTimed
    int32_t m_nObjectId = 0;   // m_nId of the followed object (modes 1..6)
    int32_t m_nFramesLeft = 0; // kTimed; also the icons' rise counter
    int32_t m_bPause = 0;      // made by a pausing command: runs while frozen
    int32_t m_bZoomIn = 0;     // opens with a growing frame
    double m_dZoom = 0.0;      // frames the opening has counted

    // Sets the entry up. text may be null (kinds 0, 2, 3); with
    // expandVariables its "#" references are replaced. A text window is
    // measured in game font 1 (2 pixels added each way) and its surface
    // made and drawn; when the surface cannot be made the game is asked to
    // close. Icons are 16 x 16. A key-waiting message that does not follow
    // another (consecutive 0) opens with the zoom.
    void Init(int kind, const char* text, int iconKind, int iconIndex, int iconFrame, int posMode, int cellX,
              int cellY, int offX, int offY, int keepOnScreen, int timeMode, int frames, int pause, int objectId,
              int consecutive, int expandVariables);
    // Replaces the "#" references of text in place: "#" then the digits of
    // a variable number, "C"/"c" (common) or "S"/"s" (stage), optionally
    // "_" and options (one width digit, "P" plus sign, "Z" zero padding),
    // ended by any other character, which belongs to the reference when it
    // is ".". Only a marked reference to 1..255 is replaced; any other "#"
    // stays as it is.
    static void ExpandVariables(std::string& text);
    // Draws the text in font 1's window frame into the entry's surface.
    void RenderText();
    // Draws the entry; 1 when it has ended (a text window's surface is
    // then released). Entries that wait for a key or the stage end never
    // end here.
    int Draw(DDSURFACEDATA* target, int frozen);
    // After the display lost its surfaces: a text window whose surface was
    // lost draws its text again (1); anything else is left alone (0).
    int RestoreText();
    // The entry's top-left corner on the screen (kept inside it when asked
    // to); false when the followed object of modes 1..6 is gone.
    bool Position(int& x, int& y) const;

private:
    // The corner by the position mode alone.
    bool Place(int& x, int& y) const;
    bool PlaceWide(int64_t& x, int64_t& y) const;
    // Removes the text surface from the play scene's lists.
    void ReleaseSurface();
};

// A running effect animation: the effect command's effects and the hit
// effects where two hit rectangles meet. Its cells lie side by side in one
// row of the effect's image (the play scene's m_vEffectBmp, two surfaces
// per Effect entry, entry n's first at 2 x (n - 1)).
class cEffectInst {
public:
    int32_t m_nEntry = 0;          // Effect entry; its low 16 bits are the index
    double m_dX = 0.0, m_dY = 0.0; // stage pixels of the top-left corner
    int32_t m_nWidth = 0, m_nHeight = 0; // drawn size, pixels
    int32_t m_bStretch = 0;        // scaled from the cell size to the drawn size
    cAnimePlayer m_Anime;          // the entry's frames; values are cell numbers
    int32_t m_bPause = 0;          // made by a pausing effect command: runs while frozen

    // An effect of the effect command, w x h at (x, y).
    void Init(int entry, double x, double y, int w, int h, int pause);
    // A hit effect centred where the two rectangles meet (on the stage
    // origin when they do not), scattered by two draws of the play's
    // random generator; enlarged by size when the entry allows it.
    void InitAtHit(int entry, const DRECT& a, const DRECT& b, int8_t size);
    // Loads the entry's frame sequence and starts it.
    void SetFrames(int entry);
    // 1 when the animation has ended (at once for an entry without frames).
    int Draw(DDSURFACEDATA* target, int frozen);
};

// A picture shown by the picture command; its image is the surface the
// play scene keeps beside the entry (m_PictureSurface), passed to Draw.
class cPictureInst {
public:
    int32_t m_nEntry = 0;          // Picture entry
    double m_dX = 0.0, m_dY = 0.0; // stage pixels of the top-left corner
    int32_t m_nWidth = 0, m_nHeight = 0; // drawn size, pixels
    int32_t m_bStretch = 0;        // the scale is not 100 %
    int32_t m_nGroup = 0;          // 1 in front of the objects, 0 behind
    int32_t m_nTimeMode = 0;       // as cMessage
    int32_t m_nFramesLeft = 0;     // kTimed
    int32_t m_bPause = 0;          // made by a pausing picture command: runs while frozen

    void Init(int entry, double x, double y, int w, int h, int group, int scalePercent, int timeMode, int frames,
              int pause);
    // 1 when the picture's time is over (the caller removes it and its
    // surface).
    int Draw(DDSURFACEDATA* target, DDSURFACEDATA* picture, int frozen);
};
