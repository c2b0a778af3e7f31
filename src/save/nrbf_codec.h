#pragma once
// The binary form of the two save records: one MS-NRBF stream per file, a single root object of a
// class defined outside the core library (header, library, class with members and types, values,
// message end). Pure functions on bytes; the file layer adds paths, logging and recovery.
//
// The reader is closed: it knows these four record kinds and these two classes only, never resolves
// a type by name, checks every length against the bytes left, and fills a fresh record that it
// returns only when every value is valid. Any library name and id is accepted, so files written by
// earlier builds or by other writers of the format stay readable.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "save/save_records.h"

namespace save {

// What our writer puts in the library record. Fixed for every file the game writes.
inline constexpr std::string_view nrbf_library_name = "Borough";
inline constexpr std::int32_t nrbf_library_id = 2;

// A save file larger than this is undecodable without being read further (ours are under 200 bytes).
inline constexpr std::size_t max_save_file_bytes = 4096;

std::vector<std::uint8_t> encode_record(const serialized_objects& record);
std::vector<std::uint8_t> encode_record(const serialized_data& record);

struct DecodedRecord {
    std::string library_name;  // as stored: any bytes, not checked as UTF-8
    std::int32_t library_id = 0;
    std::variant<serialized_objects, serialized_data> value;
};

struct DecodeResult {
    std::optional<DecodedRecord> record;  // set only when the whole stream is valid
    std::string reason;                   // why not, e.g. "byte 40: the data ends early"; empty on success
};

DecodeResult decode_record(std::span<const std::uint8_t> bytes);

// The record's class name in the stream: "serialized_objects" or "serialized_data".
std::string_view stream_class_name(const std::variant<serialized_objects, serialized_data>& value);

}  // namespace save
