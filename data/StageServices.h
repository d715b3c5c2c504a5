// The few stage-editor services that stage loading and the stage record
// rely on, kept small until the stage editor takes them over:
// SetInheritSource (give an entry its inheritance source and default
// flags) and the in-place stage save, whose copy in data\work\ the
// damaged-file recovery restores from.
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

// Writes a stage over its file so that the stage is at its path, old or
// new, at every instant: the stage is written to a temporary beside the file
// and put on disk, then the old file is copied into data\work
// (StageBackupPath), then the temporary is renamed over the file, and the
// copy is deleted (a failed delete shows "バックアップファイルの削除に失敗しま
// した！" only while the error-check log is on). No copy can be made: one
// report-log line names the file and the save goes on. A failed write
// leaves the old file and no copy, and answers 0 with a log line; so does a
// read-only file, a folder or anything else than a file under that name.
// A stage without a file yet is simply written. 1 when the stage was
// written.
int SaveStageInPlace(cEdStage& stage, const std::string& path);

// The data\work\ copy of a stage file: data\work\NAME for a stage of
// data\stg4\, data\work\_folders\FOLDER\NAME for a stage of any other
// folder, so that no two stages share a copy.
std::string StageBackupPath(const std::string& path);
