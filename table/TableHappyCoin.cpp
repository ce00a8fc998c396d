// Happy-coin deductions: the advance and the real deduction of each user, the
// shares of a deduction among its payers and the refunds; and the table as a
// zo MainTableInfo message.
#include <cstring>

#include "table/Table.h"
#include "table/TableLog.h"
#include "table/proto/qogzo.pb.h"

// Log lines of this file, at DEBUG level through the root logger.
#define HAPPYCOIN_LOG(...) \
    TableLog(TableLogSite{kLogDebug, "qogdata", __LINE__, __PRETTY_FUNCTION__}, __VA_ARGS__)

// The map holds one advance for each user, so a second call for the same nUserID replaces the
// first instead of adding to it.
void CTable::RUV_SetPreDeductHappyCoin(const _tagDEDUCT_HAPPYCOIN& entry) {
    m_preDeduct[entry.nUserID] = entry;
    HAPPYCOIN_LOG("--->(%d, %d)预扣欢乐币, nUserID = %d, nAmount = %d", m_roomId, m_tableNo,
                  entry.nUserID, entry.nAmount);
}

void CTable::RUV_SetNeedDeductHappyCoin(const _tagDEDUCT_HAPPYCOIN& entry) {
    m_needDeduct[entry.nUserID] = entry;
    HAPPYCOIN_LOG("--->(%d, %d)真实扣除欢乐币, nUserID = %d, nAmount = %d", m_roomId, m_tableNo,
                  entry.nUserID, entry.nAmount);
}

void CTable::RUV_ResetPreDeductHappyCoin() {
    m_preDeduct.clear();
    HAPPYCOIN_LOG("--->(%d, %d)RUV ResetPreDeductHappyCoin", m_roomId, m_tableNo);
}

void CTable::RUV_ResetNeedDeductHappyCoin() {
    m_needDeduct.clear();
    HAPPYCOIN_LOG("--->(%d, %d)RUV ResetNeedDeductHappyCoin", m_roomId, m_tableNo);
}

// The seated flag is tested first and wins when both flags are set. The division there counts
// every chair, occupied or not, and drops the remainder: 100 over 3 chairs is 33 each.
// m_chairCount must not be zero on that path. With neither flag only the requesting user has a
// share.
int32_t CTable::GetHappyCoinShare(const HappyCoinRequest& request, int32_t userId) {
    if ((request.flags & kHappyCoinSeatedPay) != 0) {
        return request.amount / m_chairCount;
    }
    if ((request.flags & kHappyCoinListPays) != 0) {
        return request.amount;
    }
    return userId == request.userId ? request.amount : 0;
}

int32_t CTable::DeductHappyCoinForPlayers(const HappyCoinRequest& request) {
    // Cleared before the early returns, so a call that answers 0 leaves no real deductions from an
    // earlier one behind.
    m_needDeduct.clear();
    const int32_t total = Stub226();
    if (Stub227() != 0 || total <= 0) {
        return 0;
    }
    std::vector<int32_t> payers;
    if ((request.flags & kHappyCoinSeatedPay) != 0) {
        for (int32_t c = 0; c < m_chairCount; ++c) {
            if (m_chairPlayers[c] != nullptr) {
                payers.push_back(m_chairPlayers[c]->userId);
            }
        }
    } else if ((request.flags & kHappyCoinListPays) != 0) {
        payers = request.users;
    } else {
        payers.push_back(request.userId);
    }
    return SplitHappyCoinDeduction(payers, total);
}

int32_t CTable::SplitHappyCoinDeduction(const std::vector<int32_t>& payers, int32_t total) {
    if (payers.empty()) {
        return 0;
    }
    // Adding 0.9 before the cast below cuts off the fraction rounds most uneven shares up: 100
    // over 3 payers is 33.33, then 34.23, so each pays 34, while 90 over 3 stays at 30. The shares
    // can therefore add up to more than the total, here 102.
    const float share = static_cast<float>(total) / static_cast<float>(payers.size()) + 0.9f;
    for (const int32_t userId : payers) {
        auto found = m_preDeduct.find(userId);
        if (found == m_preDeduct.end()) {
            // A payer without an advance gets an entry of its own, so its
            // deduction is kept under its id.
            _tagDEDUCT_HAPPYCOIN entry{};
            entry.nUserID = userId;
            // The entry added to the advances has amount 0, so the refund calculation finds
            // nothing to give back to this payer.
            found = m_preDeduct.emplace(userId, entry).first;
        }
        // A copy keeps the other fields of the advance but leaves its nAmount in m_preDeduct
        // untouched, because the refund is later worked out from that amount.
        _tagDEDUCT_HAPPYCOIN entry = found->second;
        entry.nAmount = static_cast<int32_t>(share);
        RUV_SetNeedDeductHappyCoin(entry);
    }
    return 1;
}

// Lists the users whose real deduction is positive and equals their advance exactly. An advance of
// 34 with a real deduction of 34 is listed; 50 against 34 is not, and shows up as a refund of 16
// in RUV_CalcNeedReturnHappyCoinPlayers. Entries already in out stay unless the same user is
// written again.
void CTable::ApplyHappyCoinDeductions(std::map<int32_t, _tagDEDUCT_HAPPYCOIN>& out) {
    for (const auto& [userId, pre] : m_preDeduct) {
        const auto need = m_needDeduct.find(userId);
        if (need != m_needDeduct.end() && need->second.nAmount > 0 &&
            need->second.nAmount == pre.nAmount) {
            out[userId] = pre;
        }
    }
}

void CTable::RUV_CalcNeedReturnHappyCoinPlayers(std::map<int32_t, _tagDEDUCT_HAPPYCOIN>& out) {
    HAPPYCOIN_LOG("--->(%d,%d)计算返还欢乐币数:", m_roomId, m_tableNo);
    for (const auto& [userId, pre] : m_preDeduct) {
        const auto need = m_needDeduct.find(userId);
        // A user without a real deduction counts as 0 and so gets the whole advance back.
        const int32_t real = need != m_needDeduct.end() ? need->second.nAmount : 0;
        // Subtracted in 64 bits so that extreme amounts cannot overflow before they are clamped. A
        // result of zero or less is logged but not listed.
        const int32_t refund = SaturateToInt32(static_cast<int64_t>(pre.nAmount) - real);
        HAPPYCOIN_LOG("--->(%d,%d)nUserID: %d, 预扣%d - 真实%d = 返还%d", m_roomId, m_tableNo,
                      userId, pre.nAmount, real, refund);
        if (refund > 0) {
            _tagDEDUCT_HAPPYCOIN entry = pre;
            entry.nAmount = refund;
            out[userId] = entry;
        }
    }
}

// The message is created with new and not kept by the table, so the caller has to release it or
// hand it on.
zo::MainTableInfo* CTable::BuildMainTableInfo() {
    auto* info = new zo::MainTableInfo;
    info->set_table_id(m_tableNo);
    info->set_game_bout_index(m_gameBoutIndex);
    info->set_bout_per_round(bout_per_round);
    info->set_lap_bout_count(lap_bout_count);
    info->set_total_lap(total_lap);
    info->set_lap_count(lap_count);
    info->set_as_lap(as_lap != 0);
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // Empty chairs add 0, so the position in player_ids stays equal to the chair number.
        info->add_player_ids(m_chairPlayers[c] != nullptr ? m_chairPlayers[c]->userId : 0);
    }
    return info;
}
