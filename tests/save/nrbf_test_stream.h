#pragma once
// Builds MS-NRBF streams field by field, independently of the writer under test, so a test can
// change exactly one field of an otherwise valid file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace save_test {

using Bytes = std::vector<std::uint8_t>;

// "00 01000000 FF" -> bytes; spaces are ignored.
Bytes hex(std::string_view digits);
Bytes ascii(std::string_view text);
Bytes concat(std::initializer_list<Bytes> parts);
Bytes int32_le(std::int32_t value);
// The 7-bit length prefix followed by the text.
Bytes lps(std::string_view text);

struct NrbfStream {
    std::uint8_t header_type = 0x00;
    std::int32_t root_id = 1;
    std::int32_t header_id = -1;
    std::int32_t major = 1;
    std::int32_t minor = 0;

    std::uint8_t library_type = 0x0C;
    std::int32_t library_id = 2;
    std::string library_name = "Borough";
    std::optional<Bytes> library_name_prefix;  // replaces the computed length prefix

    std::uint8_t class_type = 0x05;
    std::int32_t object_id = 1;
    std::string class_name;
    std::optional<std::int32_t> member_count;  // defaults to member_names.size()
    std::vector<std::string> member_names;
    Bytes binary_types;
    Bytes primitive_types;
    std::int32_t class_library_id = 2;

    Bytes values;
    std::uint8_t end_type = 0x0B;
    Bytes trailing;

    Bytes bytes() const;
};

NrbfStream weapon_stream(std::int32_t prize, std::int32_t bullets, std::int32_t clip, std::int32_t damage,
                         std::int32_t range, bool equipped);
NrbfStream mission_stream(bool cleared);

}  // namespace save_test
