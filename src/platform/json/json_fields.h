#pragma once
// Reads the fields of a parsed JSON document with the checks every loader needs, in one wording:
//
//     SOURCE: PATH: WHAT       e.g.  cities/first.json: grid.columns: must be from 1 to 12 (is 14)
//
// PATH is the dotted path from the document's root ("streets_x[2].width"); the first fault wins and
// is the one kept. Numbers must be finite (a huge literal such as 1e999 reads as infinity and is
// refused) and inside the given closed range; whole numbers must be written without a fraction.
// An absent optional field leaves the caller's value alone.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class JsonFields {
public:
    using Json = nlohmann::json;

    // `error` receives the first fault; it must outlive the reader.
    JsonFields(std::string_view source, std::string& error) : source_(source), error_(error) {}

    bool failed() const { return !error_.empty(); }
    // Records "SOURCE: PATH: WHAT" unless a fault is already recorded; always returns false.
    bool fail(const std::string& path, const std::string& what);

    // Every key of `object` must be one of `known`.
    bool only(const Json& object, const std::string& path, std::initializer_list<std::string_view> known);

    const Json* member(const Json& object, const std::string& path, std::string_view key, bool required);
    const Json* object(const Json& parent, const std::string& path, std::string_view key, bool required);
    const Json* array(const Json& parent, const std::string& path, std::string_view key, bool required);

    bool number(const Json& parent, const std::string& path, std::string_view key, double lo, double hi,
                float& out, bool required = true);
    bool number_value(const Json& value, const std::string& path, double lo, double hi, float& out);
    bool number_value(const Json& value, const std::string& path, double lo, double hi, double& out);

    bool integer(const Json& parent, const std::string& path, std::string_view key, long long lo,
                 long long hi, long long& out, bool required = true);
    bool integer_value(const Json& value, const std::string& path, long long lo, long long hi,
                       long long& out);

    bool boolean(const Json& parent, const std::string& path, std::string_view key, bool& out,
                 bool required = false);
    bool string(const Json& parent, const std::string& path, std::string_view key, std::string& out,
                bool required = true);

    // `count` finite numbers in [lo, hi], written as an array; `shape` names it in the error ("[r, g, b]").
    bool numbers_value(const Json& value, const std::string& path, std::size_t count, double lo, double hi,
                       float* out, std::string_view shape);

    static std::string join(const std::string& path, std::string_view key);
    // A number as a person writes it: 0.5, 12, -3.25 (no trailing zeros).
    static std::string text(double v);

private:
    std::string_view source_;
    std::string& error_;
};

}  // namespace platform
