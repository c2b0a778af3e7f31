#pragma once
// Writes the JSON values of a component's "fields" object into its declared fields, checking each
// value against the field's kind. Internal to the scene-file loader.

#include <string>

#include "platform/core/field_visit.h"
#include "platform/scene_file/detail/scene_plan.h"

namespace platform::scene_file {

class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Points `field` at what the non-null `value` names; false with `error` set when it names nothing
    // the field can hold.
    virtual bool resolve(const Json& value, RefField& field, std::string& error) = 0;
};

// Value shapes: bool; integer (also an integral number); number; string; [x, y] / [x, y, z] /
// [x, y, z, w] for vectors and quaternions (x, y, z, w); null or a reference for Ref fields; an asset
// name or null; an array for lists; an object of field names for records.
class FieldWriter final : public FieldVisitor {
public:
    explicit FieldWriter(RefResolver& refs) : refs_(refs) {}

    // False at the first bad value; error() then reads "Type.field[2].inner: what was wrong".
    bool write(Component& component, const Json& fields);
    const std::string& error() const { return error_; }

    void visit_bool(std::string_view name, bool& value) override;
    void visit_integer(std::string_view name, IntegerField& value) override;
    void visit_enum(std::string_view name, IntegerField& value, std::string_view enum_type) override;
    void visit_float(std::string_view name, float& value) override;
    void visit_double(std::string_view name, double& value) override;
    void visit_string(std::string_view name, std::string& value) override;
    void visit_vec2(std::string_view name, Vec2& value) override;
    void visit_vec3(std::string_view name, Vec3& value) override;
    void visit_vec4(std::string_view name, Vec4& value) override;
    void visit_quat(std::string_view name, Quat& value) override;
    void visit_ref(std::string_view name, RefField& value) override;
    void visit_asset(std::string_view name, AssetField& value) override;
    void visit_list(std::string_view name, ListField& value) override;
    void visit_record(std::string_view name, RecordField& value) override;
    void visit_unsupported(std::string_view name, std::string_view type_name) override;

private:
    bool fail(const std::string& what);
    bool read_numbers(int count, float* out);
    bool read_integer(const IntegerField& field, std::int64_t& out);

    RefResolver& refs_;
    const Json* value_ = nullptr;
    std::string where_;
    std::string error_;
};

// "a string", "an array of 2", ... for errors.
std::string describe_json(const Json& value);

}  // namespace platform::scene_file
