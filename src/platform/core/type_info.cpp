/*
 * Looks up declared operations and fields by name, and runs the per-field functions that copy or
 * remap a component's fields through its owner pointer.
 */
#include "platform/core/type_info.h"

#include "platform/core/component.h"

namespace platform {

const OperationInfo* TypeInfo::find_operation(std::string_view operation) const {
    for (const OperationInfo& op : operations) {
        if (op.name == operation) return &op;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::find_field(std::string_view field) const {
    for (const FieldInfo& info : fields) {
        if (info.name == field) return &info;
    }
    return nullptr;
}

// Both components must be of this type, because to_owner casts without a check. Copied references
// still point into the source's tree until remap_fields runs.
void TypeInfo::copy_fields(Component& source, Component& target) const {
    void* from = to_owner(source);
    void* to = to_owner(target);
    for (const FieldInfo& field : fields)
        field.assign(from, to);
}

void TypeInfo::remap_fields(Component& target, const RefRemap& remap) const {
    void* owner = to_owner(target);
    for (const FieldInfo& field : fields)
        field.remap(owner, remap);
}

}  // namespace platform
