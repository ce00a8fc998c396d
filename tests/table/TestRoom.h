// A room for the tests: it creates the users it hands to a table and records
// everything the table calls on it or on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "table/Table.h"
#include "table/TableRoom.h"
#include "table/TableUser.h"

class TestRoom : public TableRoom {
public:
    class User : public TableUser {
    public:
        User(TestRoom& room, int32_t id) : room_(room) { userId = id; }
        ~User() override { room_.calls.push_back("delete " + std::to_string(userId)); }
        bool IsConnected() const override { return connected; }

        bool connected = true;

    private:
        TestRoom& room_;
    };

    class Attached : public TableUserObject {
    public:
        Attached(TestRoom& room, int32_t id) : TableUserObject(id), room_(room) {}
        ~Attached() override { room_.calls.push_back("drop " + std::to_string(userId)); }

    private:
        TestRoom& room_;
    };

    int32_t GetUserInfo(int32_t userId, _tagROOM_USER_INFO*) override {
        calls.push_back("GetUserInfo " + std::to_string(userId));
        return 0;
    }
    void OnTableActions(CTable*, std::list<_tagTABLE_ACTION>& actions) override {
        calls.push_back("OnTableActions " + std::to_string(actions.size()));
    }

    // A user of this room; the table takes it over when it deletes it.
    User* NewUser(int32_t id, int32_t chair) {
        auto* user = new User(*this, id);
        user->chair = chair;
        return user;
    }
    User* Seat(CTable& table, int32_t id, int32_t chair) {
        User* user = NewUser(id, chair);
        EXPECT_GT(table.SitDown(user), 0) << "user " << id;
        return user;
    }
    User* AddLooker(CTable& table, int32_t id, int32_t chair) {
        User* user = NewUser(id, chair);
        user->lookerFlags = 1;
        table.AddLooker(user, chair);
        return user;
    }

    std::vector<std::string> calls;
};
