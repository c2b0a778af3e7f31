/*
 * Decodes one save record from raw bytes, accepting only the exact layout that the shared tables
 * describe. decode_record checks the size, then decode_stream walks the header, library record,
 * class record, values and end marker in stream order through one StreamReader. The class name
 * picks the weapon or the mission layout, and the values pass through a plain integer array before
 * they become a record. Helpers return false on failure and leave the reason in the reader, so
 * callers just stop and decode_record picks the text up at the end.
 */
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/log/log_text.h"
#include "save/detail/nrbf_layout.h"
#include "save/nrbf_codec.h"

namespace save {
namespace {

using namespace detail;

std::string byte_count(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// Reads the stream front to back. Every read checks the bytes left first; the first failure keeps
// its reason (with the byte offset where it was found) and every later read fails too.
class StreamReader {
public:
    // The span is kept, not copied, so the bytes must outlive the reader.
    explicit StreamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    const std::string& reason() const { return reason_; }

    // Returns false in every case, so callers can fail and return in one statement. The "byte N: "
    // prefix keeps reason_ non-empty even for an empty text, which lets need() take an empty
    // reason_ to mean no failure so far. The position is a parameter because offset_ has often
    // moved past the bad field by then.
    bool fail_at(std::size_t at, std::string_view what) {
        if (reason_.empty()) reason_ = "byte " + std::to_string(at) + ": " + std::string(what);
        return false;
    }

    bool u8(std::uint8_t& out) {
        if (!need(1)) return false;
        out = bytes_[offset_++];
        return true;
    }

    // Low byte first: 2C 01 00 00 gives 300. All four bytes are asked for at once, so a short read
    // consumes nothing.
    bool i32(std::int32_t& out) {
        if (!need(4)) return false;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t{bytes_[offset_ + i]} << (8 * i);
        offset_ += 4;
        // Keeps the bit pattern, so FF FF FF FF becomes -1; range checks are left to the callers.
        out = static_cast<std::int32_t>(bits);
        return true;
    }

    // Length-prefixed string. The prefix is 1 to 5 bytes of 7-bit groups, low group first; the
    // length is checked against the cap and the bytes left before anything is copied.
    bool lps(std::string& out) {
        const std::size_t start = offset_;
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            // Tested before the next byte is read, so a prefix that ends on its fifth byte still
            // passes.
            if (i == max_length_prefix_bytes)
                return fail_at(start, "string length prefix longer than 5 bytes");
            std::uint8_t group = 0;
            if (!u8(group)) return false;
            // AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. A fifth group is shifted by 28 and can
            // push the result to 35 bits, so the sum is 64 bits wide and the checks below see the
            // true length.
            length |= std::uint64_t{group & 0x7Fu} << (7 * i);
            if ((group & 0x80) == 0) break;
        }
        // Comes before the name cap, so a length that breaks both limits is reported as missing
        // data. Past this check the length also fits std::size_t, which the casts below rely on.
        if (length > remaining()) {
            return fail_at(
                start, "string of " + byte_count(length) + ", but only " + byte_count(remaining()) + " left");
        }
        if (length > max_name_bytes) {
            return fail_at(start, "string of " + byte_count(length) + ", more than the " +
                                      std::to_string(max_name_bytes) + " a name may have");
        }
        out.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), static_cast<std::size_t>(length));
        offset_ += static_cast<std::size_t>(length);
        return true;
    }

private:
    // Testing for an earlier failure first is what makes every later read fail. A count equal to
    // the bytes left passes, so the last byte can still be read.
    bool need(std::size_t count) {
        if (!reason_.empty()) return false;
        if (remaining() >= count) return true;
        return fail_at(offset_, "the data ends early");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string reason_;
};

// The position is taken before the read, so a mismatch points at the type byte itself. If the data
// has run out, the reason set by the reader stands.
bool expect_record_type(StreamReader& in, std::uint8_t wanted, std::string_view what) {
    const std::size_t at = in.offset();
    std::uint8_t type = 0;
    if (!in.u8(type)) return false;
    if (type == wanted) return true;
    return in.fail_at(at, "expected " + std::string(what) + " (record type " + std::to_string(wanted) +
                              "), found record type " + std::to_string(type));
}

bool expect_i32(StreamReader& in, std::int32_t wanted, std::string_view what) {
    const std::size_t at = in.offset();
    std::int32_t value = 0;
    if (!in.i32(value)) return false;
    if (value == wanted) return true;
    return in.fail_at(
        at, std::string(what) + " is " + std::to_string(value) + ", expected " + std::to_string(wanted));
}

// The member block and the values of one known class, read into `values` (stream order).
bool read_members_and_values(StreamReader& in, std::span<const MemberLayout> members, std::int32_t library_id,
                             bool values_non_negative, std::span<std::int32_t> values) {
    // `values` needs a slot for each entry of `members`. The count must match before the loops
    // run, because each loop takes one item per table entry and would fall out of step with the
    // stream.
    if (!expect_i32(in, static_cast<std::int32_t>(members.size()), "member count")) return false;
    for (const MemberLayout& member : members) {
        const std::size_t at = in.offset();
        std::string name;
        if (!in.lps(name)) return false;
        // Names are compared position by position, so the right members in another order are
        // refused too.
        if (name != member.name) {
            return in.fail_at(at, "member name is " + platform::quoted_for_log(name) + ", expected " +
                                      platform::quoted_for_log(member.name));
        }
    }
    // The stream groups its type bytes: all binary types first, then all primitive types. That is
    // why these are two loops and not one pass per member.
    for (const MemberLayout& member : members) {
        const std::size_t at = in.offset();
        std::uint8_t binary_type = 0;
        if (!in.u8(binary_type)) return false;
        if (binary_type != binary_type_primitive) {
            return in.fail_at(at, "member " + platform::quoted_for_log(member.name) + " has binary type " +
                                      std::to_string(binary_type) + ", expected 0 (primitive)");
        }
    }
    for (const MemberLayout& member : members) {
        const std::size_t at = in.offset();
        std::uint8_t primitive = 0;
        if (!in.u8(primitive)) return false;
        if (primitive != member.primitive_type) {
            return in.fail_at(at, "member " + platform::quoted_for_log(member.name) + " has primitive type " +
                                      std::to_string(primitive) + ", expected " +
                                      std::to_string(member.primitive_type));
        }
    }
    // Ties the class to the library record read earlier; any id is accepted there, but both places
    // must agree.
    if (!expect_i32(in, library_id, "the class's library id")) return false;

    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t at = in.offset();
        // A Boolean takes one byte and every other type in the table is read as four. A member of
        // another width would need its own branch here, or the values after it would be misread.
        if (members[i].primitive_type == primitive_boolean) {
            std::uint8_t flag = 0;
            if (!in.u8(flag)) return false;
            if (flag > 1) {
                return in.fail_at(at, platform::quoted_for_log(members[i].name) + " is " +
                                          std::to_string(flag) + ", a Boolean must be 0 or 1");
            }
            values[i] = flag;
        } else {
            if (!in.i32(values[i])) return false;
            // Asked for by the weapon layout only. The value is already stored by now, but the
            // caller drops the array when this returns false.
            if (values_non_negative && values[i] < 0) {
                return in.fail_at(at, platform::quoted_for_log(members[i].name) + " is " +
                                          std::to_string(values[i]) + ", must not be negative");
            }
        }
    }
    return true;
}

// Fills `out` as it goes, so the library fields may be set even when a later step fails;
// decode_record discards the record in that case.
bool decode_stream(StreamReader& in, DecodedRecord& out) {
    if (!expect_record_type(in, record_type::serialization_header, "the serialization header")) return false;
    // The root id may be any number, but the class record below must carry the same one. The
    // header id is read only to move past it.
    std::int32_t root_id = 0;
    std::int32_t header_id = 0;
    if (!in.i32(root_id) || !in.i32(header_id)) return false;
    if (!expect_i32(in, major_version, "the major version")) return false;
    if (!expect_i32(in, minor_version, "the minor version")) return false;

    if (!expect_record_type(in, record_type::binary_library, "a library record")) return false;
    if (!in.i32(out.library_id) || !in.lps(out.library_name)) return false;

    if (!expect_record_type(in, record_type::class_with_members_and_types, "a class record")) return false;
    if (!expect_i32(in, root_id, "the class's object id (the header's root id)")) return false;
    const std::size_t class_at = in.offset();
    std::string class_name;
    if (!in.lps(class_name)) return false;

    // The whole name must match, and it fixes both the member table and the array type, which have
    // to belong together.
    if (class_name == weapon_class_name) {
        WeaponValues values{};
        if (!read_members_and_values(in, weapon_members, out.library_id, true, values)) return false;
        out.value = weapon_from(values);
    } else if (class_name == mission_class_name) {
        MissionValues values{};
        if (!read_members_and_values(in, mission_members, out.library_id, false, values)) return false;
        out.value = mission_from(values);
    } else {
        return in.fail_at(class_at,
                          "class " + platform::quoted_for_log(class_name) + " is not a save record");
    }

    if (!expect_record_type(in, record_type::message_end, "the message end")) return false;
    // The record must fill the input exactly: even one extra byte after the end marker makes the
    // whole decode fail.
    if (in.remaining() != 0) {
        return in.fail_at(in.offset(), byte_count(in.remaining()) + " after the message end");
    }
    return true;
}

}  // namespace

// Sets either `record` or `reason`, never both, so callers can test `record` alone.
DecodeResult decode_record(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    // Refused before anything is parsed. This reason carries no byte offset, since it concerns the
    // input as a whole.
    if (bytes.size() > max_save_file_bytes) {
        result.reason = std::to_string(bytes.size()) + " bytes, more than the " +
                        std::to_string(max_save_file_bytes) + " a save file may have";
        return result;
    }
    StreamReader in(bytes);
    DecodedRecord record;
    if (decode_stream(in, record)) {
        result.record = std::move(record);
    } else {
        result.reason = in.reason();
    }
    return result;
}

}  // namespace save
