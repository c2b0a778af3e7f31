// libFuzzer entry point: the save-file decoder on arbitrary bytes. Pure: no files, no logging.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "save/nrbf_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const save::DecodeResult result = save::decode_record(std::span<const std::uint8_t>(data, size));
    // A decoded record must survive a write and a second read unchanged.
    if (result.record) {
        const auto reencoded =
            std::visit([](const auto& record) { return save::encode_record(record); }, result.record->value);
        const save::DecodeResult again = save::decode_record(reencoded);
        if (!again.record || again.record->value != result.record->value) __builtin_trap();
    } else if (result.reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
