// The dig-pit table's record: its own header (no deal records, no "Deal"
// lines) and the throw and pass lines of automatic play.
#include "comm/Log.h"
#include "table/common/dume/GameTable.h"

void CGameTable::WriteRecordHeader(TableRoom* room) {
    WriteLogEntry(_tagLOG_SITE{kLogInfo, "..\\common\\dume\\DuMetbl", 5231}, "Record start %d",
                  IsRecording() ? 1 : 0);
    if (!IsRecording()) {
        return;
    }
    WriteBaseRecordHeader();
    WriteUserRecordLines(room, false);
}

void CGameTable::RecordAutoThrow(int32_t, const _tagCARDS_THROW& cardsThrow, int32_t autoFlag) {
    if (IsRecording()) {
        WriteThrowLine(autoFlag != 0 ? "AutoThrow" : "Throw", cardsThrow);
    }
}

void CGameTable::RecordAutoPass(int32_t, const _tagPASS_REQUEST& pass, int32_t autoFlag) {
    if (IsRecording()) {
        WriteRecord(RecordFlags(), autoFlag != 0 ? "AutoPass" : "Pass", pass.nChairNo);
    }
}
