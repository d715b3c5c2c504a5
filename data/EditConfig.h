// The editor installation's configuration (global EditConfig, file
// "e_data\EditConfig.dat"): window placements, the last open stage, the last
// choices of several dialogs and the bitmap conversion tool's settings.
//
// Loaded before the project at start-up and written at shut-down; Save and
// Load both keep the palette windows' visibility in step (SyncSizes).
#pragma once

#include "common/Serializable.h"
#include "data/WndPlacement.h"

#include <cstdint>
#include <string>

// Placements by window.
enum : int {
    kPlaceStageEdit = 0,
    kPlaceCommonBlock = 1, kPlaceStageBlock = 2,
    kPlaceCommonChara = 3, kPlaceStageChara = 4,
    kPlaceCommonItem = 5, kPlaceStageItem = 6,
    kPlaceCharaGroup = 7,
    kPlaceWorldMap = 8, kPlaceMapChip = 9, kPlaceEvent = 10,
    kPlacementCount = 11,
};

// Choices of the new-stage dialog's palette source (CP932, ended by "").
extern const std::string NewStagePaletteNames[5];

// The highest data-window page kept (a page past a window's last is its
// window's to bound).
constexpr int32_t kMaxDataPage = 9999;

// Where the stage editor window goes while its placement was never saved.
constexpr cPlacedRect kStageEditDefaultRect{50, 50, 640, 480};

class cEditConfig : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEditConfig() { Init(); }

    void RegisterMembers(int version) override;
    // The placements (kPlacementCount, without a count).
    void DescribeTail(cTailVisitor& t) override;
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;

    // The defaults; every placement is zeros and not marked valid.
    void Init();
    // Brings every stored value into its usable range (Load does it): a bar
    // height, choice, page or colour index outside it takes its default,
    // a flag becomes 0 or 1.
    void BoundValues();
    // All common palette windows show or hide together (placement 1 sets 3
    // and 5), likewise all stage palette windows (2 sets 4 and 6).
    void SyncSizes();

    // Writes the configuration to path (the record file), or, while saves
    // are held, only remembers that it is to be written there: the windows
    // going at shut-down store their placements one after another, and the
    // file is written once when the hold ends. 1 when written or held.
    int SaveFile(const std::string& path);
    void HoldSaves();
    // Ends the hold and writes a held save once; 0 when that write failed.
    int ReleaseSaves();
    // Ends the hold and forgets a held save.
    void DropHeldSave();
    bool SavesHeld() const { return m_bHoldSaves; }

    std::string m_strLastStage;           // stage open at the last shut-down
    cVector<cWndPlacement> m_Placement;   // kPlacementCount placements
    int32_t m_nStatusBarHeight = 20;      // pixels, measured by the stage editor
    int32_t m_nToolBarHeight = 28;
    std::string m_strTemplateStage;       // new-stage dialog: stage to copy
    int32_t m_nNewStagePalette = 1;       // NewStagePaletteNames
    std::string m_strStagePaletteFile;    // for choice 3
    int32_t m_nBlockPage = 0;             // page shown last by the data windows
    int32_t m_nCharaPage = 0;
    int32_t m_nItemPage = 0;
    int32_t m_nExtendHorz = 0;            // stage settings: ExtendHorzNames
    int32_t m_nExtendVert = 0;            // ExtendVertNames
    int32_t m_bEditPlacedEvent = 0;       // event palette options
    int32_t m_bEditBeforePlace = 1;
    int32_t m_bAutoWorldNumber = 1;
    int32_t m_bUseTransColor = 1;         // bitmap conversion tool
    int32_t m_nTransColor = 0;            // colour number 0..255
    int32_t m_bReplaceLineColor = 0;
    int32_t m_nLineColorIn = 1;
    int32_t m_nLineColorOut = 15;
    int32_t m_bSameAsInput = 0;
    std::string m_strOutputFolder;

private:
    bool m_bHoldSaves = false;
    std::string m_strHeldPath; // where a held save goes; empty when none
};
