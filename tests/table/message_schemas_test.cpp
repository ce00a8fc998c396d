/*
 * Checks the two registered protobuf schemas from two sides: as descriptors, for size, syntax and
 * field rules, and as generated classes, for the exact bytes they write and read. SchemaFile
 * registers the schemas before it looks one up, so the descriptor tests can run alone or in any
 * order. The round-trip test collects the messages of both files, nested ones included, and fills
 * them through reflection, so it needs no code for a single message type. The later tests pin wire
 * bytes by hand for the encodings that are easy to change by accident.
 */
#include "table/proto/MessageSchemas.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "table/proto/aiengine.pb.h"
#include "table/proto/qogzo.pb.h"

namespace {

namespace pb = google::protobuf;

// Returns null when the pool has no file of that name. A failed registration is only recorded here
// and does not stop the test, so callers assert on the pointer before using it.
const pb::FileDescriptor* SchemaFile(const char* name) {
    EXPECT_TRUE(RegisterMessageSchemas());
    return pb::DescriptorPool::generated_pool()->FindFileByName(name);
}

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    // Building from an iterator range keeps zero bytes, as in {0x10, 0x00}, where a C string would
    // end early.
    return std::string(bytes.begin(), bytes.end());
}

struct SchemaCase {
    const char* file;
    const char* package;
    // Size in bytes of the file's FileDescriptorProto, so an added, renamed or retyped field
    // usually shows up as a changed number.
    size_t serializedSize;
    int messageCount;  // with the nested ones
};

class SchemaFiles : public testing::TestWithParam<SchemaCase> {};

// Counts the message itself and then everything nested in it at any depth: a message holding two
// flat ones gives 3.
int CountMessages(const pb::Descriptor* d) {
    int n = 1;
    for (int i = 0; i < d->nested_type_count(); ++i)
        n += CountMessages(d->nested_type(i));
    return n;
}

TEST_P(SchemaFiles, SerializedSchemaHasItsKnownSize) {
    const SchemaCase& c = GetParam();
    const pb::FileDescriptor* file = SchemaFile(c.file);
    ASSERT_NE(file, nullptr);
    // The descriptor is turned back into its proto form because the size is defined on that form.
    pb::FileDescriptorProto proto;
    file->CopyTo(&proto);
    EXPECT_EQ(proto.ByteSizeLong(), c.serializedSize);
    EXPECT_EQ(file->package(), c.package);
    EXPECT_EQ(file->syntax(), pb::FileDescriptor::SYNTAX_PROTO2);
    EXPECT_EQ(file->dependency_count(), 0);
    EXPECT_EQ(file->enum_type_count(), 0);
    int messages = 0;
    for (int i = 0; i < file->message_type_count(); ++i)
        messages += CountMessages(file->message_type(i));
    EXPECT_EQ(messages, c.messageCount);
}

TEST_P(SchemaFiles, FieldsAreOptionalOrUnpackedRepeatedWithoutDefaults) {
    const pb::FileDescriptor* file = SchemaFile(GetParam().file);
    ASSERT_NE(file, nullptr);
    pb::FileDescriptorProto proto;
    file->CopyTo(&proto);
    for (const pb::DescriptorProto& message : proto.message_type()) {
        for (const pb::FieldDescriptorProto& field : message.field()) {
            EXPECT_NE(field.label(), pb::FieldDescriptorProto::LABEL_REQUIRED) << field.name();
            EXPECT_FALSE(field.has_default_value()) << field.name();
            // Packing is stated through field options, so a field without options keeps the proto2
            // default, which is unpacked.
            EXPECT_FALSE(field.has_options()) << field.name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothSchemas, SchemaFiles,
                         testing::Values(SchemaCase{"qogzo.proto", "zo", 3421, 17},
                                         SchemaCase{"aiengine.proto", "AIEngine", 1175, 10}),
                         [](const testing::TestParamInfo<SchemaCase>& info) {
                             // The package becomes the suffix of the test name, which must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.package);
                         });

// Gives every field of a message a value that depends on its number, so that
// a field landing in the wrong place after a round trip shows up.
void FillEveryField(pb::Message& m, int depth) {
    const pb::Descriptor* d = m.GetDescriptor();
    const pb::Reflection* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const pb::FieldDescriptor* f = d->field(i);
        // Field 1 gives -13, field 2 gives -6 and field 3 gives 1. No field gives zero because 20
        // is not a multiple of 7.
        const int v = f->number() * 7 - 20;  // never zero; negative for the first fields
        const int copies = f->is_repeated() ? 3 : 1;
        for (int k = 0; k < copies; ++k) {
            const int x = v + k;
            switch (f->cpp_type()) {
                case pb::FieldDescriptor::CPPTYPE_INT32:
                    // Reflection has separate calls for repeated and singular fields, and using
                    // the wrong kind aborts the program, hence the choice in each case.
                    f->is_repeated() ? r->AddInt32(&m, f, x) : r->SetInt32(&m, f, x);
                    break;
                case pb::FieldDescriptor::CPPTYPE_UINT32:
                    // The negative x wraps in unsigned arithmetic, so field 1 gives 3999999987.
                    // Such values lie above the signed 32-bit range and would expose a signed
                    // conversion.
                    f->is_repeated() ? r->AddUInt32(&m, f, 4000000000u + x)
                                     : r->SetUInt32(&m, f, 4000000000u + x);
                    break;
                case pb::FieldDescriptor::CPPTYPE_INT64:
                    // Multiplying by 2^40 puts the value beyond 32 bits, so a truncated integer
                    // would not compare equal.
                    f->is_repeated() ? r->AddInt64(&m, f, (int64_t{1} << 40) * x)
                                     : r->SetInt64(&m, f, (int64_t{1} << 40) * x);
                    break;
                case pb::FieldDescriptor::CPPTYPE_BOOL:
                    // Repeated flags alternate, for example false, true, false when v is 43, so a
                    // change of order is noticed.
                    f->is_repeated() ? r->AddBool(&m, f, x % 2 == 0) : r->SetBool(&m, f, true);
                    break;
                case pb::FieldDescriptor::CPPTYPE_STRING: {
                    std::string s = f->name() + std::to_string(x);
                    s += '\xb7';  // a GBK lead byte travels untouched in bytes and strings
                    s += '\xbb';
                    f->is_repeated() ? r->AddString(&m, f, s) : r->SetString(&m, f, s);
                    break;
                }
                case pb::FieldDescriptor::CPPTYPE_MESSAGE:
                    // Messages are filled at depths 0 to 3 and their submessages stay empty below
                    // that, which ends the recursion even for a type that contains itself.
                    if (depth < 3) {
                        FillEveryField(
                            f->is_repeated() ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f),
                            depth + 1);
                    }
                    break;
                default:
                    ADD_FAILURE() << "unexpected type of " << f->full_name();
            }
        }
    }
}

void CollectMessages(const pb::Descriptor* d, std::vector<const pb::Descriptor*>& out) {
    out.push_back(d);
    for (int i = 0; i < d->nested_type_count(); ++i)
        CollectMessages(d->nested_type(i), out);
}

TEST(SchemaMessages, EveryMessageRoundTripsThroughItsGeneratedClass) {
    std::vector<const pb::Descriptor*> all;
    for (const char* name : {"qogzo.proto", "aiengine.proto"}) {
        const pb::FileDescriptor* file = SchemaFile(name);
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < file->message_type_count(); ++i)
            CollectMessages(file->message_type(i), all);
    }
    // 17 messages from the first schema and 10 from the second. A smaller number would mean the
    // loop below skips some.
    ASSERT_EQ(all.size(), 27u);
    pb::MessageFactory* factory = pb::MessageFactory::generated_factory();
    for (const pb::Descriptor* d : all) {
        SCOPED_TRACE(d->full_name());
        const pb::Message* prototype = factory->GetPrototype(d);
        ASSERT_NE(prototype, nullptr);
        // The factory keeps ownership of the prototype; the copy made by New belongs to the
        // caller.
        std::unique_ptr<pb::Message> original(prototype->New());
        FillEveryField(*original, 0);
        const std::string wire = original->SerializeAsString();
        EXPECT_EQ(wire.size(), original->ByteSizeLong());
        std::unique_ptr<pb::Message> parsed(prototype->New());
        ASSERT_TRUE(parsed->ParseFromString(wire));
        EXPECT_TRUE(pb::util::MessageDifferencer::Equals(*original, *parsed));
        // Comparing the bytes as well as the fields shows that parsing and writing again loses
        // nothing and keeps the order.
        EXPECT_EQ(parsed->SerializeAsString(), wire);
    }
}

TEST(SchemaMessages, GeneratedClassesCarryTheSchemasNames) {
    // A nested message is joined with an underscore in its C++ class name but with a dot in its
    // schema name.
    EXPECT_EQ(zo::GameResult_Pair::descriptor()->full_name(), "zo.GameResult.Pair");
    EXPECT_EQ(zo::PlayerCustomInfos_CustomInfo::descriptor()->full_name(),
              "zo.PlayerCustomInfos.CustomInfo");
    EXPECT_EQ(AIEngine::SK_Data::descriptor()->full_name(), "AIEngine.SK_Data");
    EXPECT_EQ(zo::MainTableInfo::descriptor()->FindFieldByNumber(1)->name(), "table_Id");
}

TEST(SchemaMessages, RepeatedIntsGoOutUnpackedAndComeInEitherWay) {
    zo::MainTableInfo info;
    info.add_player_ids(1);
    info.add_player_ids(300);
    // 0x48 is field 9 as a varint (9 x 8 + 0) and is repeated before each element. 300 takes two
    // bytes, 0xAC 0x02, since 44 + 2 x 128 = 300.
    EXPECT_EQ(info.SerializeAsString(), Bytes({0x48, 0x01, 0x48, 0xAC, 0x02}));

    zo::MainTableInfo packed;
    // 0x4A is the same field 9 with wire type 2, followed by a length of 3 and both values in one
    // block. Parsers must accept this form although the schema writes the other.
    ASSERT_TRUE(packed.ParseFromString(Bytes({0x4A, 0x03, 0x01, 0xAC, 0x02})));
    ASSERT_EQ(packed.player_ids_size(), 2);
    EXPECT_EQ(packed.player_ids(0), 1);
    EXPECT_EQ(packed.player_ids(1), 300);
}

TEST(SchemaMessages, SignedTableNumbersAreZigZagEncoded) {
    zo::MainTableInfo info;
    info.set_table_id(-1);
    // Zigzag maps -1 to 1, -2 to 3 and 1 to 2, so small negative numbers take one byte where a
    // plain int32 would take ten.
    EXPECT_EQ(info.SerializeAsString(), Bytes({0x08, 0x01}));
    zo::GetTableInfo query;
    query.set_table_no(-2);
    query.set_chair_no(1);
    EXPECT_EQ(query.SerializeAsString(), Bytes({0x18, 0x03, 0x20, 0x02}));
}

TEST(SchemaMessages, FieldFiftyHasATwoByteTag) {
    zo::KPIClientData data;
    data.set_recordtime(5);
    // The tag is 50 x 8 = 400, which is 3 x 128 + 16 and so needs two varint bytes, 0x90 0x03.
    EXPECT_EQ(data.SerializeAsString(), Bytes({0x90, 0x03, 0x05}));
}

TEST(SchemaMessages, AFieldSetToZeroIsPresentAndSerialized) {
    zo::PlayerData player;
    EXPECT_EQ(player.ByteSizeLong(), 0u);
    player.set_score(0);
    EXPECT_TRUE(player.has_score());
    EXPECT_EQ(player.SerializeAsString(), Bytes({0x10, 0x00}));
    player.clear_score();
    EXPECT_FALSE(player.has_score());
}

TEST(SchemaMessages, RegistrationIsIdempotent) {
    EXPECT_TRUE(RegisterMessageSchemas());
    EXPECT_TRUE(RegisterMessageSchemas());
    // The factory must still hand out the class's own default instance after repeated
    // registration, not a second prototype.
    EXPECT_EQ(pb::MessageFactory::generated_factory()->GetPrototype(AIEngine::Card::descriptor()),
              &AIEngine::Card::default_instance());
}

}  // namespace
