// The few stage-editor services that stage loading and the stage record
// rely on, kept small until the stage editor takes them over:
// SetInheritSource (give an entry its inheritance source and default
// flags), a minimal stage document state, and the in-place stage save whose
// order (move the file to data\work\, write, delete the moved copy) the
// damaged-file recovery depends on.
#pragma once

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Vector.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "data/RecordContext.h"

#include <cstdint>
#include <string>

class cEdStage;

namespace stage_detail {

// An error box shown only while the error-check log is on.
inline void DebugErrorBox(const std::string& text)
{
    if (IsECLogEnabled())
        ErrorBox(text);
}

// Size of the entry vector of one kind (0 block, 1 character, 2 item) of a
// palette of the record context; -1 when that palette is unknown.
inline long long PaletteSize(const cPaletteEntries& p, int kind)
{
    switch (kind) {
    case 0: return p.lpBlock ? static_cast<long long>(p.lpBlock->size()) : -1;
    case 1: return p.lpChara ? static_cast<long long>(p.lpChara->size()) : -1;
    default: return p.lpItem ? static_cast<long long>(p.lpItem->size()) : -1;
    }
}

} // namespace stage_detail

// Gives an entry the inheritance source (0 none, 1 common palette, 2 stage
// palette; index into that palette's vector of `kind`) and a copy of the
// default flags, then lets it apply the inheritance. An index outside a
// known palette clears the source and all flags instead. The palettes are
// those of the record context.
template <class T>
void SetInheritSource(T* lpData, int kind, int source, int16_t index, cVector<int8_t> DefInheritCheck)
{
    if (!lpData)
        return;
    long long size = -1;
    if (source == 1)
        size = stage_detail::PaletteSize(RecordContext().Common, kind);
    else if (source == 2)
        size = stage_detail::PaletteSize(RecordContext().Stage, kind);
    // A negative index counts as past the end.
    bool invalid = (source == 1 || source == 2) && size >= 0 && (index < 0 || index >= size);
    if (invalid) {
        lpData->m_nInheritKind = 0;
        lpData->m_nInheritIndex = 0;
        lpData->m_bbInherit.Fill(0);
    } else {
        lpData->m_nInheritKind = static_cast<int8_t>(source);
        lpData->m_nInheritIndex = index;
        if (lpData->m_bbInherit.size() != DefInheritCheck.size())
            stage_detail::DebugErrorBox(
                "lpData->m_bbInherit.size() != DefInheritCheck.size()\nデフォルトの継承設定がおかしい？");
        lpData->m_bbInherit = std::move(DefInheritCheck);
    }
    lpData->ApplyInherit();
}

// The stage editor's document, as far as stage files and the editor's
// start and end need it.
class cStageDoc {
public:
    cStageDoc() { Reset(); }
    // Clears the editing state (the path and the open flag too); the undo
    // history stays as it is.
    void Reset();

    // The undo history for a stage of the given undo depth and grid (row
    // pitch x height cells). Test play frees it while the game runs and the
    // game's end notice allocates it again. The snapshot rings themselves
    // come with stage editing; this keeps the geometry they are sized for.
    // False (and nothing allocated) for a negative depth or a grid below
    // one cell; depth 0 is a history that keeps no step.
    bool AllocUndo(int depth, int pitch, int height);
    void FreeUndo();
    bool HasUndo() const { return m_bUndoAllocated != 0; }

    std::string m_strPath;  // open stage file, relative to the project folder
    int32_t m_bStageOpen = 0;
    int32_t m_bModified = 0;
    int32_t m_bCommonModified = 0;   // the common palette has unsaved changes
    int32_t m_bWorldMapModified = 0; // the world map has unsaved changes
    // The stage in memory may be half-read (a load that failed part-way):
    // it must never be offered for saving.
    int32_t m_bStageUnreliable = 0;
    int32_t m_bUndoAllocated = 0;
    int32_t m_nUndoDepth = 0;
    int32_t m_nUndoPitch = 0;
    int32_t m_nUndoHeight = 0;
};

extern cStageDoc StageDoc;

// Writes a stage over its file: the file is first moved to its copy in
// data\work\ (StageBackupPath), the stage is written to `path`, and the
// moved copy is deleted once the write succeeded (a failed delete shows
// "バックアップファイルの削除に失敗しました！" only while the error-check log
// is on). A failed write moves the copy back into place and answers 0 (with
// a log line); a save that dies in between leaves the copy in data\work\,
// from which stage loading restores the file. A stage without a file yet is
// simply written; a path that names a folder or anything else than a file
// is refused (0). 1 when the stage was written.
int SaveStageInPlace(cEdStage& stage, const std::string& path);

// The data\work\ copy of a stage file: data\work\NAME for a stage of
// data\stg4\, data\work\_folders\FOLDER\NAME for a stage of any other
// folder, so that no two stages share a copy.
std::string StageBackupPath(const std::string& path);
