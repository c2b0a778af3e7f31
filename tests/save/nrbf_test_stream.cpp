/*
 * Turns the field values of an NrbfStream into one byte vector, in the fixed order of header,
 * library, class description, values and end byte. The helpers each return a fresh vector and
 * concat joins them, so bytes() keeps no state and can be called again after a field has changed.
 * Fields are not checked against each other: a wrong count or length prefix goes out just as it
 * was set.
 */
#include "nrbf_test_stream.h"

#include <stdexcept>

namespace save_test {

Bytes hex(std::string_view digits) {
    Bytes out;
    std::string pair;
    for (const char c : digits) {
        if (c == ' ') continue;
        pair += c;
        if (pair.size() == 2) {
            out.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
            pair.clear();
        }
    }
    // A leftover digit is an error in the test data: "01 0" throws instead of quietly losing the
    // 0.
    if (!pair.empty()) throw std::invalid_argument("odd number of hex digits");
    return out;
}

Bytes ascii(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes int32_le(std::int32_t value) {
    // The unsigned copy makes the shifts plain bit moves for negative values too: -500 is
    // 0xFFFFFE0C and comes out as 0C FE FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

namespace {

Bytes length_prefix(std::size_t length) {
    Bytes out;
    // The body runs before the condition is tested, so length 0 still gives one byte, 00. Each
    // byte takes seven bits, lowest first, with the top bit set while more follow: 300 gives AC
    // 02.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out.push_back(group);
    } while (length != 0);
    return out;
}

}  // namespace

Bytes lps(std::string_view text) {
    return concat({length_prefix(text.size()), ascii(text)});
}

Bytes NrbfStream::bytes() const {
    Bytes out =
        concat({{header_type}, int32_le(root_id), int32_le(header_id), int32_le(major), int32_le(minor)});
    out = concat(
        {out,
         {library_type},
         int32_le(library_id),
         library_name_prefix ? concat({*library_name_prefix, ascii(library_name)}) : lps(library_name)});
    out = concat({out,
                  {class_type},
                  int32_le(object_id),
                  lps(class_name),
                  int32_le(member_count.value_or(static_cast<std::int32_t>(member_names.size())))});
    for (const std::string& name : member_names)
        out = concat({out, lps(name)});
    return concat(
        {out, binary_types, primitive_types, int32_le(class_library_id), values, {end_type}, trailing});
}

NrbfStream weapon_stream(std::int32_t prize, std::int32_t bullets, std::int32_t clip, std::int32_t damage,
                         std::int32_t range, bool equipped) {
    NrbfStream s;
    s.class_name = "serialized_objects";
    s.member_names = {"gun_prize_data", "total_bullets_data", "clip_size_data",
                      "damage_data",    "gun_range_data",     "equipped_or_not"};
    // The parentheses matter: this is six zero bytes, one per member, while braces would make a
    // vector of two elements.
    s.binary_types = Bytes(6, 0x00);
    s.primitive_types = {0x08, 0x08, 0x08, 0x08, 0x08, 0x01};
    // Values carry no names, so their order must match member_names and primitive_types: five
    // 4-byte ints and one byte, 21 bytes in all.
    s.values = concat({int32_le(prize),
                       int32_le(bullets),
                       int32_le(clip),
                       int32_le(damage),
                       int32_le(range),
                       {static_cast<std::uint8_t>(equipped ? 1 : 0)}});
    return s;
}

NrbfStream mission_stream(bool cleared) {
    NrbfStream s;
    s.class_name = "serialized_data";
    s.member_names = {"mission_clear_data"};
    s.binary_types = {0x00};
    s.primitive_types = {0x01};
    s.values = {static_cast<std::uint8_t>(cleared ? 1 : 0)};
    return s;
}

}  // namespace save_test
