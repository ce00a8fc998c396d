/*
 * Converts small protobuf messages to JSON text and compares the result character for character
 * with the expected string. Most checks go through Compact, which turns off both print options;
 * the last test calls the converter directly to switch on one option at a time. Exact comparison
 * pins key names, field order and the rule that a field set to zero is printed while an unset one
 * is left out.
 */
#include "table/proto/MessageJson.h"

#include <gtest/gtest.h>

#include <string>

#include "table/proto/aiengine.pb.h"
#include "table/proto/qogzo.pb.h"

namespace {

void AddCard(AIEngine::SK_Data& data, int id, const char* value) {
    AIEngine::Card* card = data.add_cards();
    card->set_id(id);
    card->set_value(value);
}

std::string Compact(const google::protobuf::Message& m) {
    // The string starts out non-empty so that a converter that appended to its output, instead of
    // replacing it, would fail each comparison made through this helper.
    std::string text = "left over";
    EXPECT_TRUE(MessageToJsonText(m, text, false, false));
    return text;
}

TEST(MessageJson, DealOfTwoCards) {
    AIEngine::SK_Data data;
    AddCard(data, 0, "D2");
    AddCard(data, 51, "SA");
    EXPECT_EQ(Compact(data), R"({"cards":[{"id":0,"value":"D2"},{"id":51,"value":"SA"}]})");
}

TEST(MessageJson, BidsPrintBothFieldsEvenWhenZero) {
    AIEngine::SK_Data bid;
    bid.set_auction_passed(0);
    bid.set_auction_gains(2);
    EXPECT_EQ(Compact(bid), R"({"auction_passed":0,"auction_gains":2})");

    AIEngine::SK_Data nothing;
    nothing.set_auction_passed(0);
    nothing.set_auction_gains(0);
    EXPECT_EQ(Compact(nothing), R"({"auction_passed":0,"auction_gains":0})");
}

TEST(MessageJson, AutomaticPassInTheBidding) {
    AIEngine::SK_Data data;
    data.set_is_auto(1);
    data.set_auction_passed(1);
    data.set_auction_gains(0);
    EXPECT_EQ(Compact(data), R"({"is_auto":1,"auction_passed":1,"auction_gains":0})");
}

TEST(MessageJson, FieldsComeInNumberOrderWhateverTheOrderTheyWereSet) {
    AIEngine::SK_Data data;
    data.set_throw_type(1);
    AddCard(data, 51, "SA");
    data.set_is_auto(1);
    const std::string expected = R"({"is_auto":1,"cards":[{"id":51,"value":"SA"}],"throw_type":1})";
    EXPECT_EQ(Compact(data), expected);
    // A second conversion of the same message must give the same text, so nothing may carry over
    // from the first.
    EXPECT_EQ(Compact(data), expected);
}

TEST(MessageJson, SmallRecords) {
    AIEngine::SK_Data autoPass;
    autoPass.set_is_auto(1);
    EXPECT_EQ(Compact(autoPass), R"({"is_auto":1})");

    EXPECT_EQ(Compact(AIEngine::SK_Data()), "{}");

    AIEngine::SK_Data emptyThrow;
    // Presence decides, not value: this zero was set and is printed, while the untouched message
    // above gives an empty object.
    emptyThrow.set_throw_type(0);
    EXPECT_EQ(Compact(emptyThrow), R"({"throw_type":0})");

    AIEngine::Card blank;
    blank.set_id(7);
    blank.set_value("");
    EXPECT_EQ(Compact(blank), R"({"id":7,"value":""})");
}

TEST(MessageJson, KeysAreTheSchemasFieldNames) {
    zo::MainTableInfo info;
    info.set_table_id(3);
    info.set_as_lap(true);
    info.add_player_ids(11);
    // The C++ setter is lower case, yet the key keeps the schema's capital letter, and no
    // camel-case form such as playerIds appears.
    EXPECT_EQ(Compact(info), R"({"table_Id":3,"as_lap":true,"player_ids":[11]})");
}

TEST(MessageJson, PrintOptionsAreHonoured) {
    AIEngine::SK_Data data;
    data.set_is_auto(1);
    std::string spaced;
    ASSERT_TRUE(MessageToJsonText(data, spaced, true, false));
    EXPECT_NE(spaced.find('\n'), std::string::npos);

    std::string everything;
    ASSERT_TRUE(MessageToJsonText(data, everything, false, true));
    // With the last option on, unset numbers print as 0 and the empty repeated field as [].
    EXPECT_EQ(
        everything,
        R"({"is_auto":1,"cards":[],"banker":0,"auction_passed":0,"auction_gains":0,"throw_type":0})");
}

}  // namespace
