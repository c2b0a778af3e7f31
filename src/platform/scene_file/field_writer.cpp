/*
 * Turns JSON values from a scene file into component fields, checking type and range before
 * storing. write goes through the keys of a "fields" object, and visit_field hands each one to the
 * visit method for the field's C++ type, which reads the JSON from value_. Lists and records
 * re-enter the same visitor for their parts, moving value_ and where_ down and back up. The visit
 * methods return nothing, so failure travels through error_, which keeps the first message and
 * ends the walk.
 */
#include "platform/scene_file/detail/field_writer.h"

#include <cmath>
#include <limits>

namespace platform::scene_file {

// Names a JSON value's type for error text; arrays also give their length, so [1, 2] reads as "an
// array of 2".
std::string describe_json(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Fields written before a failure keep their new values, since nothing is rolled back. The loader
// therefore runs a write on a scratch component before repeating it on the real one.
bool FieldWriter::write(Component& component, const Json& fields) {
    error_.clear();
    const std::string& type = component.type().name;
    if (!fields.is_object()) {
        where_ = type;
        return fail("\"fields\" must be an object, got " + describe_json(fields));
    }
    for (const auto& [key, value] : fields.items()) {
        where_ = type + "." + key;
        value_ = &value;
        // False from visit_field means the name is unknown. A known field with a bad value still
        // returns true, so error_ has to be tested separately on the next line.
        if (!visit_field(component, key, *this)) return fail(type + " has no field named \"" + key + "\"");
        if (!error_.empty()) return false;
    }
    return true;
}

// Keeps the first message, prefixed with the field's path, and returns false so that a caller can
// fail and return in one statement.
bool FieldWriter::fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + ": " + what;
    return false;
}

void FieldWriter::visit_bool(std::string_view, bool& value) {
    if (!value_->is_boolean()) {
        fail("expected true or false, got " + describe_json(*value_));
        return;
    }
    value = value_->get<bool>();
}

// Brings the three JSON number forms to int64, then lets the field check its own range. Whole
// floats count as integers: 3.0 gives 3, while 3.5 is refused.
bool FieldWriter::read_integer(const IntegerField& field, std::int64_t& out) {
    const Json& v = *value_;
    // Has to come before is_number_integer, which is also true for unsigned values; there a value
    // above the int64 maximum would be converted without a range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return fail("integer " + v.dump() + " is out of range");
        out = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        // The range is tested before the cast because converting a double outside int64 is
        // undefined behaviour.
        const double d = v.get<double>();
        // 2^63 is the first double past int64; integral values below it convert exactly.
        if (d != std::floor(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return fail("expected an integer, got " + v.dump());
        out = static_cast<std::int64_t>(d);
    } else {
        return fail("expected an integer, got " + describe_json(v));
    }
    if (!field.fits(out)) {
        return fail("integer " + std::to_string(out) + " is out of range [" + std::to_string(field.min()) +
                    ", " + std::to_string(field.max()) + "]");
    }
    return true;
}

// The field is set only after a successful read, so a bad value leaves it as it was.
void FieldWriter::visit_integer(std::string_view, IntegerField& value) {
    std::int64_t v = 0;
    if (read_integer(value, v)) value.set(v);
}

// Enums are written as numbers. The early test gives strings and other types a message naming the
// enum; fractions and range are left to read_integer.
void FieldWriter::visit_enum(std::string_view, IntegerField& value, std::string_view enum_type) {
    std::int64_t v = 0;
    if (!value_->is_number()) {
        fail("expected the integer value of " + std::string(enum_type) + ", got " + describe_json(*value_));
        return;
    }
    if (read_integer(value, v)) value.set(v);
}

void FieldWriter::visit_float(std::string_view, float& value) {
    if (!value_->is_number()) {
        fail("expected a number, got " + describe_json(*value_));
        return;
    }
    const double d = value_->get<double>();
    // Narrowing a double beyond float's range is undefined, so 1e39 is refused here (the limit is
    // about 3.4e38). Smaller values may lose precision in the cast.
    if (std::abs(d) > std::numeric_limits<float>::max()) {
        fail("number " + value_->dump() + " is out of float range");
        return;
    }
    value = static_cast<float>(d);
}

void FieldWriter::visit_double(std::string_view, double& value) {
    if (!value_->is_number()) {
        fail("expected a number, got " + describe_json(*value_));
        return;
    }
    value = value_->get<double>();
}

void FieldWriter::visit_string(std::string_view, std::string& value) {
    if (!value_->is_string()) {
        fail("expected a string, got " + describe_json(*value_));
        return;
    }
    value = value_->get<std::string>();
}

// Fills out item by item, so a failure at item 2 leaves items 0 and 1 written. Callers pass a
// local array and copy it to the field only on success.
bool FieldWriter::read_numbers(int count, float* out) {
    const Json& v = *value_;
    if (!v.is_array() || v.size() != static_cast<std::size_t>(count))
        return fail("expected an array of " + std::to_string(count) + " numbers, got " + describe_json(v));
    for (int i = 0; i < count; ++i) {
        const Json& item = v[static_cast<std::size_t>(i)];
        if (!item.is_number()) {
            return fail("expected an array of " + std::to_string(count) + " numbers, item " +
                        std::to_string(i) + " is " + describe_json(item));
        }
        const double d = item.get<double>();
        if (std::abs(d) > std::numeric_limits<float>::max())
            return fail("item " + std::to_string(i) + " is out of float range");
        out[i] = static_cast<float>(d);
    }
    return true;
}

void FieldWriter::visit_vec2(std::string_view, Vec2& value) {
    float v[2];
    if (read_numbers(2, v)) value = Vec2(v[0], v[1]);
}

void FieldWriter::visit_vec3(std::string_view, Vec3& value) {
    float v[3];
    if (read_numbers(3, v)) value = Vec3(v[0], v[1], v[2]);
}

void FieldWriter::visit_vec4(std::string_view, Vec4& value) {
    float v[4];
    if (read_numbers(4, v)) value = Vec4(v[0], v[1], v[2], v[3]);
}

// The file gives the four numbers in the order x, y, z, w.
void FieldWriter::visit_quat(std::string_view, Quat& value) {
    float v[4];
    if (read_numbers(4, v)) value = quat_xyzw(v[0], v[1], v[2], v[3]);
}

void FieldWriter::visit_ref(std::string_view, RefField& value) {
    // A null clears the reference without asking the resolver, so no target is recorded for it.
    // The build takes this same path, which keeps its replay of recorded targets in step.
    if (value_->is_null()) {
        value.set(nullptr);
        return;
    }
    std::string why;
    if (!refs_.resolve(*value_, value, why)) fail(why);
}

void FieldWriter::visit_asset(std::string_view, AssetField& value) {
    if (value_->is_null()) {
        value.set_by_name("");
        return;
    }
    if (!value_->is_string()) {
        fail("expected the name of an " + std::string(value.asset_kind()) + ", got " +
             describe_json(*value_));
        return;
    }
    const std::string name = value_->get<std::string>();
    if (!value.set_by_name(name)) fail("no " + std::string(value.asset_kind()) + " named \"" + name + "\"");
}

void FieldWriter::visit_list(std::string_view, ListField& value) {
    // value_ moves to the items during the loop, so the list itself is held here and restored at
    // the end.
    const Json* list = value_;
    if (!list->is_array()) {
        fail("expected an array of " + std::string(value.element_type_name()) + ", got " +
             describe_json(*list));
        return;
    }
    // A refused resize means the list has a fixed length, and the message gives that length.
    if (!value.resize(list->size())) {
        fail("expected exactly " + std::to_string(value.size()) + " items, got " +
             std::to_string(list->size()));
        return;
    }
    // Remembers where the list's own path ends. "Type.items" becomes "Type.items[0]", is cut back,
    // then becomes "Type.items[1]", so messages name the exact item.
    const std::size_t base = where_.size();
    for (std::size_t i = 0; i < list->size() && error_.empty(); ++i) {
        where_.resize(base);
        where_ += "[" + std::to_string(i) + "]";
        value_ = &(*list)[i];
        value.visit_element(i, *this);
    }
    where_.resize(base);
    value_ = list;
}

// Works like visit_list but by key, extending the path with ".key". An early return leaves where_
// and value_ deep in the record, which does no harm because write stops on the error and sets both
// afresh next time.
void FieldWriter::visit_record(std::string_view, RecordField& value) {
    const Json* record = value_;
    if (!record->is_object()) {
        fail("expected an object of " + std::string(value.type_name()) + " fields, got " +
             describe_json(*record));
        return;
    }
    const std::size_t base = where_.size();
    for (const auto& [key, item] : record->items()) {
        where_.resize(base);
        where_ += "." + key;
        value_ = &item;
        if (!value.visit_field(key, *this)) {
            fail(std::string(value.type_name()) + " has no field named \"" + key + "\"");
        }
        if (!error_.empty()) return;
    }
    where_.resize(base);
    value_ = record;
}

void FieldWriter::visit_unsupported(std::string_view, std::string_view type_name) {
    fail("a field of type " + std::string(type_name) + " cannot be set from a file");
}

}  // namespace platform::scene_file
