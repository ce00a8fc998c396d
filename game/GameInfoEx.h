// The dig-pit game's per-hand state: the enter-table record with the chairs'
// status words, the table state block whose head is the start data, the
// result data and the room's double configuration. The framework reads it
// through CGameInfo; the game's notifications and scene through the rest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/GameRecords.h"
#include "qoFrameNT/GameInfo.h"
#include "table/common/dume/GameTableInfo.h"

class CGameInfoEx : public CGameInfo {
public:
    CGameInfoEx();

    int IsGameStarted() override;
    int32_t GetReservedValue() override;
    int IsChairStarted(int32_t chair) override;
    uint32_t GetStatus() override;
    void SetStatus(uint32_t status) override;
    int32_t GetGameNumber() override;
    int32_t GetBaseSilver() override;
    int32_t GetBaseScore() override;
    int32_t GetCurrentChair() override;
    int32_t GetBankerChair() override;
    void ResetGameState() override;
    void SetCurrentChair(int32_t chair) override;
    void MarkChairStarted(const uint8_t* data, size_t length) override;
    // Clears the chairs' started bits; the force-quit request stays.
    void Reset() override;

    virtual uint8_t* GetResultData() { return resultData_; }
    virtual GameTableState* GetStartData() { return &tableInfo_.state; }
    virtual _tagGAME_TABLE_INFO* GetTableInfo() { return &tableInfo_; }
    virtual void SetBanker(int32_t chair);
    virtual int32_t GetStartWord17();
    virtual int32_t GetStartWord18();
    virtual int32_t GetOption() { return 1; }
    virtual int32_t GetTurnSeconds();
    // Whole records only: false (and nothing changed) for a shorter or
    // malformed one.
    virtual bool SetStartData(const uint8_t* data, size_t length);
    virtual bool SetResultData(const uint8_t* data, size_t length);
    virtual void SetBidScore(int32_t score);
    virtual int32_t GetBidScore();
    virtual int IsBlackDigTaken();
    bool SetDoubleConfig(const uint8_t* data, size_t length);

    // The whole table state block (3360 bytes) of a running hand; false
    // (and nothing changed) for a short record or an impossible unit.
    bool SetTableInfo(const uint8_t* data, size_t length);
    void SetTableInfo(const _tagGAME_TABLE_INFO& record) { tableInfo_ = record; }
    uint8_t* GetEnterTableRecord() { return enterTable_; }
    uint8_t* GetTableStateBytes() { return reinterpret_cast<uint8_t*>(&tableInfo_); }
    const _tagDOUBLE_CONFIG& GetDoubleConfig() const { return doubleConfig_; }
    _tagDOUBLE_CONFIG& DoubleConfig() { return doubleConfig_; }
    int32_t GetDoubleMode() const { return doubleConfig_.nDoubleMode; }
    // The bottom cards, start-data words 41-44.
    void SetBottomCards(const int32_t cards[4]);
    // A word the scene keeps here.
    int32_t& SceneWord() { return sceneWord_; }

private:
    int32_t ChairStatus(int32_t chair) const;
    void SetChairStatus(int32_t chair, int32_t value);

    uint8_t enterTable_[kEnterTableRecordSize] = {};
    _tagGAME_TABLE_INFO tableInfo_;
    uint8_t resultData_[kResultDataSize] = {};
    int32_t sceneWord_ = 0;
    _tagDOUBLE_CONFIG doubleConfig_;
};
