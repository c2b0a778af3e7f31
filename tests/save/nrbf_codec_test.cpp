/*
 * Pins the binary save format from both sides. The encoder's output is compared with byte
 * sequences written out by hand, so the layout is fixed independently of the decoder, and round
 * trips then tie the two together. For the decoder, a builder stream that starts out valid is
 * altered in one respect and turned into bytes, and the result must be either a record with no
 * reason or a refusal whose one-line reason names the problem. Library names and ids may differ
 * from the game's own, while class names, member names, their order and their types may not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "nrbf_test_stream.h"
#include "save/nrbf_codec.h"

namespace {

using save_test::ascii;
using save_test::Bytes;
using save_test::concat;
using save_test::hex;
using save_test::int32_le;
using save_test::mission_stream;
using save_test::NrbfStream;
using save_test::weapon_stream;

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

// The 17-byte stream header: record type 0, root object id 1, header id -1, major version 1 and
// minor version 0. Integers are little-endian, so 01000000 is 1.
const Bytes header = hex("00 01000000 FFFFFFFF 01000000 00000000");
// Record type 0C, library id 2, then a length prefix of 7 and the name. The prefix has to follow
// the name if that ever changes, and so does save::nrbf_library_name, which the size checks below
// use.
const Bytes our_library = concat({hex("0C 02000000 07"), ascii("Borough")});

// Reads a little-endian Int32: F4 01 00 00 gives 244 + 1 * 256 = 500. Bytes are widened to
// unsigned before the shift, so a top byte of 80 or more does not shift into the sign of an int,
// and at() throws instead of reading past the end.
std::int32_t int32_at(const Bytes& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t{bytes.at(at + i)} << (8 * i);
    return static_cast<std::int32_t>(bits);
}

TEST(SaveCodec, WeaponFileIsByteForByteTheFormat) {
    // After the header and library comes the class record 05 with object id 1, the class name and
    // a member count of 6. The member names follow, each behind its length (0E is 14). Then come
    // six binary types of 00 for primitives, five primitive types 08 for Int32 and one 01 for
    // Boolean, and library id 2 again. The values stand last in member order, F4010000 being 500,
    // and 0B ends the message.
    const Bytes expected = concat({
        header,
        our_library,
        hex("05 01000000 12"),
        ascii("serialized_objects"),
        hex("06000000"),
        hex("0E"),
        ascii("gun_prize_data"),
        hex("12"),
        ascii("total_bullets_data"),
        hex("0E"),
        ascii("clip_size_data"),
        hex("0B"),
        ascii("damage_data"),
        hex("0E"),
        ascii("gun_range_data"),
        hex("0F"),
        ascii("equipped_or_not"),
        hex("00 00 00 00 00 00  08 08 08 08 08 01  02000000"),
        hex("F4010000 78000000 0C000000 19000000 23000000 01"),
        hex("0B"),
    });
    const Bytes written = save::encode_record(serialized_objects{500, 120, 12, 25, 35, true});
    EXPECT_EQ(written, expected);

    // 181 + L bytes; the five Int32 values at [size - 22, size - 2), the Boolean at size - 2.
    const std::size_t size = written.size();
    // With the 7-byte library name the file has 188 bytes: the integers start at 166, the Boolean
    // is at 186 and the end marker at 187. Counting from the end keeps these offsets right for a
    // library name of another length.
    ASSERT_EQ(size, 181 + save::nrbf_library_name.size());
    const std::int32_t values[] = {500, 120, 12, 25, 35};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(int32_at(written, size - 22 + 4 * i), values[i]) << "value " << i;
    EXPECT_EQ(written[size - 2], 1);
    EXPECT_EQ(written[size - 1], 0x0B);
}

TEST(SaveCodec, MissionFileIsByteForByteTheFormat) {
    // The same layout with a single Boolean member: one binary type 00, one primitive type 01,
    // library id 2, then the value byte and the end marker.
    const Bytes expected = concat({
        header,
        our_library,
        hex("05 01000000 0F"),
        ascii("serialized_data"),
        hex("01000000 12"),
        ascii("mission_clear_data"),
        hex("00 01 02000000"),
        hex("01 0B"),
    });
    const Bytes written = save::encode_record(serialized_data{true});
    EXPECT_EQ(written, expected);
    ASSERT_EQ(written.size(), 75 + save::nrbf_library_name.size());
    EXPECT_EQ(written[written.size() - 2], 1);
    // Both values give files of equal length, so the flag is at the same offset, second from the
    // end.
    EXPECT_EQ(save::encode_record(serialized_data{false})[written.size() - 2], 0);
}

TEST(SaveCodec, RecordsRoundTrip) {
    // The values within the first and last rows all differ, so two swapped fields would show. No
    // row is negative, because the decoder refuses negative numbers.
    const serialized_objects weapons[] = {
        {500, 120, 12, 25, 35, true},
        {0, 0, 0, 0, 0, false},
        {int_max, int_max, int_max, int_max, int_max, true},
        {1, 2, 3, 4, 5, false},
    };
    for (const serialized_objects& weapon : weapons) {
        const save::DecodeResult result = save::decode_record(save::encode_record(weapon));
        ASSERT_TRUE(result.record) << result.reason;
        EXPECT_EQ(result.record->library_name, save::nrbf_library_name);
        EXPECT_EQ(result.record->library_id, save::nrbf_library_id);
        ASSERT_TRUE(std::holds_alternative<serialized_objects>(result.record->value));
        EXPECT_EQ(std::get<serialized_objects>(result.record->value), weapon);
    }
    for (const bool cleared : {false, true}) {
        const save::DecodeResult result = save::decode_record(save::encode_record(serialized_data{cleared}));
        ASSERT_TRUE(result.record) << result.reason;
        ASSERT_TRUE(std::holds_alternative<serialized_data>(result.record->value));
        EXPECT_EQ(std::get<serialized_data>(result.record->value).mission_clear_data, cleared);
    }
}

// Another writer of the format: the example stream with an empty library name must read as a
// passed mission.
TEST(SaveCodec, ReadsTheEmptyLibraryExample) {
    const Bytes example = concat({
        hex("00 01000000 FFFFFFFF 01000000 00000000"),
        hex("0C 02000000 00"),
        hex("05 01000000 0F"),
        ascii("serialized_data"),
        hex("01000000 12"),
        ascii("mission_clear_data"),
        hex("00 01 02000000"),
        hex("01 0B"),
    });
    // The size formula of the mission file, 75 plus the name's length, with a name of length 0.
    ASSERT_EQ(example.size(), 75u);
    const save::DecodeResult result = save::decode_record(example);
    ASSERT_TRUE(result.record) << result.reason;
    EXPECT_EQ(result.record->library_name, "");
    EXPECT_TRUE(std::get<serialized_data>(result.record->value).mission_clear_data);
}

// One row of the decoder table. Accepted variants share it with the refused ones, told apart by
// decodes, so the limits of what is tolerated stand beside what is not.
struct BadInput {
    std::string name;
    Bytes bytes;
    bool decodes;
    std::string reason_part;  // must appear in the reason; empty = any reason
};

NrbfStream weapon() {
    return weapon_stream(500, 120, 12, 25, 35, true);
}
NrbfStream mission() {
    return mission_stream(true);
}

// Takes the stream by value and serialises it after the change. Each use therefore starts from its
// own intact stream, and a refusal can be put down to the one thing altered.
template <class Change>
Bytes changed(NrbfStream stream, Change change) {
    change(stream);
    return stream.bytes();
}

std::vector<BadInput> bad_inputs() {
    // Length prefixes hold seven bits per byte, lowest group first, with the top bit set while
    // more follow. So 87 80 00 is a padded 7 and is accepted, E8 07 is 104 + 7 * 128 = 1000, and
    // FF FF FF FF 0F is 4294967295. A prefix may take at most 5 bytes, a name at most 256 and a
    // file at most 4096. Some rows pin the order of checks too: the weapon's members under the
    // mission class are refused for their count of 6, before any name is compared.
    std::vector<BadInput> rows = {
        {"the builder's weapon stream is the valid file", weapon().bytes(), true, ""},
        {"a foreign library name and id",
         changed(weapon(),
                 [](NrbfStream& s) {
                     // Both ids change together, because the class record must refer to the
                     // library declared before it. A later row changes only the class's id to 3
                     // and is refused.
                     s.library_name = "Savegames.Legacy, Version=1.0.0.0";
                     s.library_id = 7;
                     s.class_library_id = 7;
                 }),
         true, ""},
        {"a library name with a two-byte length prefix",
         changed(mission(), [](NrbfStream& s) { s.library_name = std::string(200, 'x'); }), true, ""},
        {"a length prefix that is longer than needed but within 5 bytes",
         changed(mission(), [](NrbfStream& s) { s.library_name_prefix = hex("87 80 00"); }), true, ""},
        {"a header id other than -1 is ignored", changed(weapon(), [](NrbfStream& s) { s.header_id = 0; }),
         true, ""},
        {"root and object id agree on another value",
         changed(weapon(), [](NrbfStream& s) { s.root_id = s.object_id = 5; }), true, ""},

        {"an empty file", {}, false, "ends early"},
        {"more than 4096 bytes", Bytes(4097, 0), false, "more than the 4096"},
        {"a class name with a namespace",
         changed(weapon(), [](NrbfStream& s) { s.class_name = "Borough.serialized_objects"; }), false,
         "is not a save record"},
        {"a misspelt class name", changed(mission(), [](NrbfStream& s) { s.class_name = "serialized_dat"; }),
         false, "is not a save record"},
        {"a misspelt member name",
         changed(weapon(), [](NrbfStream& s) { s.member_names[0] = "gun_price_data"; }), false,
         "member name"},
        {"members out of order",
         changed(weapon(), [](NrbfStream& s) { std::swap(s.member_names[1], s.member_names[2]); }), false,
         "member name is \"clip_size_data\""},
        {"a weapon member count of 5", changed(weapon(), [](NrbfStream& s) { s.member_count = 5; }), false,
         "member count is 5"},
        {"a negative member count", changed(mission(), [](NrbfStream& s) { s.member_count = -1; }), false,
         "member count is -1"},
        {"a string member", changed(weapon(), [](NrbfStream& s) { s.binary_types[3] = 0x01; }), false,
         "binary type 1"},
        {"an Int64 price", changed(weapon(), [](NrbfStream& s) { s.primitive_types[0] = 0x09; }), false,
         "primitive type 9"},
        {"an Int32 owned flag", changed(weapon(), [](NrbfStream& s) { s.primitive_types[5] = 0x08; }), false,
         "primitive type 8"},
        {"a Boolean mission flag of 2", changed(mission(), [](NrbfStream& s) { s.values = {2}; }), false,
         "must be 0 or 1"},
        {"a Boolean owned flag of 255", changed(weapon(), [](NrbfStream& s) { s.values.back() = 0xFF; }),
         false, "must be 0 or 1"},
        {"a negative price", weapon_stream(-1, 120, 12, 25, 35, true).bytes(), false,
         "\"gun_prize_data\" is -1, must not be negative"},
        {"the lowest clip size", weapon_stream(500, 120, int_min, 25, 35, true).bytes(), false,
         "\"clip_size_data\" is -2147483648"},
        {"a negative range", weapon_stream(500, 120, 12, 25, -35, false).bytes(), false,
         "must not be negative"},
        {"a length prefix beyond the bytes left",
         changed(weapon(), [](NrbfStream& s) { s.library_name_prefix = hex("E8 07"); }), false,
         "string of 1000 bytes, but only"},
        {"a name longer than the cap",
         changed(weapon(), [](NrbfStream& s) { s.library_name = std::string(300, 'x'); }), false,
         "more than the 256"},
        {"a 5-byte prefix of a huge length",
         changed(weapon(), [](NrbfStream& s) { s.library_name_prefix = hex("FF FF FF FF 0F"); }), false,
         "string of 4294967295 bytes"},
        {"a length prefix of 6 bytes",
         changed(weapon(), [](NrbfStream& s) { s.library_name_prefix = hex("87 80 80 80 80 00"); }), false,
         "longer than 5 bytes"},
        {"a byte after the message end", changed(weapon(), [](NrbfStream& s) { s.trailing = {0x00}; }), false,
         "1 byte after the message end"},
        {"a second record after the first", concat({mission().bytes(), mission().bytes()}), false,
         "after the message end"},
        {"major version 2", changed(weapon(), [](NrbfStream& s) { s.major = 2; }), false,
         "major version is 2"},
        {"minor version 1", changed(mission(), [](NrbfStream& s) { s.minor = 1; }), false,
         "minor version is 1"},
        {"a root id that is not the object's", changed(weapon(), [](NrbfStream& s) { s.root_id = 2; }), false,
         "object id"},
        {"a class in another library", changed(weapon(), [](NrbfStream& s) { s.class_library_id = 3; }),
         false, "library id is 3, expected 2"},
        {"a stream that starts with a library record",
         changed(weapon(), [](NrbfStream& s) { s.header_type = 0x0C; }), false, "serialization header"},
        {"an unknown record type instead of the library",
         changed(weapon(), [](NrbfStream& s) { s.library_type = 0x11; }), false, "found record type 17"},
        {"a string object instead of the class",
         changed(mission(), [](NrbfStream& s) { s.class_type = 0x06; }), false, "expected a class record"},
        {"a class record without types", changed(mission(), [](NrbfStream& s) { s.class_type = 0x03; }),
         false, "expected a class record"},
        {"another record instead of the message end",
         changed(mission(), [](NrbfStream& s) { s.end_type = 0x0C; }), false, "expected the message end"},
        {"a mission class with the weapon's members",
         changed(weapon(), [](NrbfStream& s) { s.class_name = "serialized_data"; }), false,
         "member count is 6"},
    };

    // Cuts both valid files at each length short of the whole, so the data ends once inside every
    // field. An 82-byte file gives 82 rows, 0 to 81 bytes; the full length is left out because it
    // decodes.
    for (const Bytes& good : {weapon().bytes(), mission().bytes()}) {
        for (std::size_t length = 0; length < good.size(); ++length) {
            // The reason is left open, as it depends on the field in which the cut falls.
            rows.push_back(
                {"the " + std::to_string(good.size()) + "-byte file cut to " + std::to_string(length),
                 Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), false, ""});
        }
    }
    return rows;
}

TEST(SaveCodec, BadInputsAreRefusedWithTheirReason) {
    for (const BadInput& row : bad_inputs()) {
        SCOPED_TRACE(row.name);
        const save::DecodeResult result = save::decode_record(row.bytes);
        // Success and a reason exclude each other, so an accepted row must also leave the reason
        // empty.
        if (row.decodes) {
            EXPECT_TRUE(result.record) << result.reason;
            EXPECT_EQ(result.reason, "");
            continue;
        }
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
        EXPECT_FALSE(result.record);
        EXPECT_NE(result.reason, "");
        // An empty reason_part is found at position 0 in any text and so passes here; the check
        // above still demands that some reason is given.
        EXPECT_NE(result.reason.find(row.reason_part), std::string::npos) << result.reason;
        EXPECT_EQ(result.reason.find('\n'), std::string::npos);
    }
}

TEST(SaveCodec, AForeignLibraryKeepsItsNameAndValues) {
    NrbfStream stream = weapon_stream(7, 8, 9, 10, 11, false);
    stream.library_name = "Savegames.Legacy";
    // Ids need only agree with each other, so even a negative one is accepted. It is also kept in
    // the result instead of being replaced by the game's own id.
    stream.library_id = stream.class_library_id = -4;
    const Bytes bytes = stream.bytes();
    ASSERT_EQ(bytes.size(), 181 + stream.library_name.size());
    const save::DecodeResult result = save::decode_record(bytes);
    ASSERT_TRUE(result.record) << result.reason;
    EXPECT_EQ(result.record->library_name, "Savegames.Legacy");
    EXPECT_EQ(result.record->library_id, -4);
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the commas inside them.
    EXPECT_EQ(std::get<serialized_objects>(result.record->value),
              (serialized_objects{7, 8, 9, 10, 11, false}));
}

TEST(SaveCodec, NamesFromTheFileStayOnOneLineInTheReason) {
    // The name holds a line feed, a quote and a control byte, which the reason must show as \x0a,
    // \x22 and \x01. Escaping the quote as well keeps the end of the quoted name clear.
    const Bytes bytes = changed(mission(), [](NrbfStream& s) { s.class_name = "bad\nname\"\x01"; });
    const save::DecodeResult result = save::decode_record(bytes);
    ASSERT_FALSE(result.record);
    EXPECT_NE(result.reason.find("class \"bad\\x0aname\\x22\\x01\" is not a save record"), std::string::npos)
        << result.reason;
}

}  // namespace
