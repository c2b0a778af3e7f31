/*
 * Typed readers over a parsed nlohmann::json tree, which test a value before it reaches the
 * caller's variable. A keyed reader looks its key up through member(), extends the path with
 * join() and, for numbers, hands the value on to the matching _value function, which also serves
 * for values without a key, such as array elements. Faults go through fail() into the caller's
 * error string. That string doubles as the failed() flag, so it has to be empty when reading
 * starts.
 */
#include "platform/json/json_fields.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

// Returning false lets a check record its fault and leave in one statement. An empty path, meaning
// the document's root, drops out together with its colon.
bool JsonFields::fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = std::string(source_) + ": " + (path.empty() ? "" : path + ": ") + what;
    return false;
}

// Check that the value is an object first: nlohmann's it.key() throws on the elements of an array.
bool JsonFields::only(const Json& object, const std::string& path,
                      std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (std::string_view k : known)
            found = found || it.key() == k;
        if (!found) return fail(join(path, it.key()), "unknown field");
    }
    return true;
}

// The pointer leads into the parsed tree, so it lasts only as long as that tree stays alive and
// unchanged. A key present with the value null counts as found, and the type checks of the callers
// then refuse it.
const JsonFields::Json* JsonFields::member(const Json& object, const std::string& path, std::string_view key,
                                           bool required) {
    const auto it = object.find(std::string(key));
    if (it == object.end()) {
        if (required) fail(join(path, key), "missing");
        return nullptr;
    }
    return &*it;
}

const JsonFields::Json* JsonFields::object(const Json& parent, const std::string& path, std::string_view key,
                                           bool required) {
    const Json* value = member(parent, path, key, required);
    if (value && !value->is_object()) {
        fail(join(path, key), "must be an object");
        return nullptr;
    }
    return value;
}

const JsonFields::Json* JsonFields::array(const Json& parent, const std::string& path, std::string_view key,
                                          bool required) {
    const Json* value = member(parent, path, key, required);
    if (value && !value->is_array()) {
        fail(join(path, key), "must be an array");
        return nullptr;
    }
    return value;
}

bool JsonFields::number(const Json& parent, const std::string& path, std::string_view key, double lo,
                        double hi, float& out, bool required) {
    const Json* value = member(parent, path, key, required);
    // Null means either a required field, whose fault member() has just seen to, or an absent
    // optional one. The latter succeeds only while no earlier fault is recorded.
    if (!value) return !failed();
    return number_value(*value, join(path, key), lo, hi, out);
}

bool JsonFields::number_value(const Json& value, const std::string& path, double lo, double hi, double& out) {
    if (!value.is_number()) return fail(path, "must be a number");
    const double d = value.get<double>();
    // The finite test can't be left to the range: NaN compares false with both bounds and would
    // pass.
    if (!std::isfinite(d) || d < lo || d > hi)
        return fail(path, "must be from " + text(lo) + " to " + text(hi) + " (is " + text(d) + ")");
    out = d;
    return true;
}

bool JsonFields::number_value(const Json& value, const std::string& path, double lo, double hi, float& out) {
    double d = 0.0;
    if (!number_value(value, path, lo, hi, d)) return false;
    // A finite double beyond float's range would turn into infinity on the way.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return fail(path, "is out of float range (is " + text(d) + ")");
    out = static_cast<float>(d);
    return true;
}

bool JsonFields::integer(const Json& parent, const std::string& path, std::string_view key, long long lo,
                         long long hi, long long& out, bool required) {
    const Json* value = member(parent, path, key, required);
    if (!value) return !failed();
    return integer_value(*value, join(path, key), lo, hi, out);
}

bool JsonFields::integer_value(const Json& value, const std::string& path, long long lo, long long hi,
                               long long& out) {
    // The test is on how the number was parsed, not on its value: 3 passes, while 3.0 and 3e0 are
    // stored as floating point and refused.
    if (!value.is_number_integer()) return fail(path, "must be a whole number");
    const bool is_unsigned = value.is_number_unsigned();
    if (is_unsigned ? value.get<unsigned long long>() > static_cast<unsigned long long>(hi)
                    : (value.get<long long>() < lo || value.get<long long>() > hi))
        return fail(path, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = is_unsigned ? static_cast<long long>(value.get<unsigned long long>()) : value.get<long long>();
    return true;
}

// No conversion is made, so 0, 1 and "true" are refused. Unlike number(), integer() and string(),
// the field is optional by default.
bool JsonFields::boolean(const Json& parent, const std::string& path, std::string_view key, bool& out,
                         bool required) {
    const Json* value = member(parent, path, key, required);
    if (!value) return !failed();
    if (!value->is_boolean()) return fail(join(path, key), "must be true or false");
    out = value->get<bool>();
    return true;
}

bool JsonFields::string(const Json& parent, const std::string& path, std::string_view key, std::string& out,
                        bool required) {
    const Json* value = member(parent, path, key, required);
    if (!value) return !failed();
    if (!value->is_string()) return fail(join(path, key), "must be a string");
    out = value->get<std::string>();
    return true;
}

// `out` needs room for `count` floats. They are written as they are checked, so a fault at [2]
// leaves out[0] and out[1] already overwritten.
bool JsonFields::numbers_value(const Json& value, const std::string& path, std::size_t count, double lo,
                               double hi, float* out, std::string_view shape) {
    if (!value.is_array() || value.size() != count) return fail(path, "must be " + std::string(shape));
    for (std::size_t i = 0; i < count; ++i) {
        if (!number_value(value[i], path + "[" + std::to_string(i) + "]", lo, hi, out[i])) return false;
    }
    return true;
}

std::string JsonFields::join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonFields::text(double v) {
    // Only NaN differs from itself, which tells it apart from the infinities.
    if (!std::isfinite(v)) return v != v ? "nan" : (v > 0 ? "infinity" : "-infinity");
    // std::to_string writes out every digit, about 300 of them for 1e300; %g gives "1e+300".
    if (std::fabs(v) >= 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    // to_string gives six decimals: 100 becomes "100.000000", is trimmed to "100." and then to
    // "100". The point shields the zeros before it. Values too small for six decimals, such as
    // 0.0000001, show as "0".
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace platform
