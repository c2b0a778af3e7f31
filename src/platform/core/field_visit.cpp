/*
 * Walks declared fields through type-erased FieldInfo entries, so one visitor serves components
 * and the records nested in them. The component functions take the field table from the runtime
 * type and convert the component to the owner pointer its entries expect; the record functions are
 * handed both by RecordAccess.
 */
#include "platform/core/field_visit.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/type_info.h"

namespace platform {

std::string readable_type_name(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is freed here once copied; on failure
    // the pointer is null and free does nothing.
    std::free(demangled);
    return name;
}

void visit_fields(Component& component, FieldVisitor& visitor) {
    const TypeInfo& type = component.type();
    void* owner = type.to_owner(component);
    for (const FieldInfo& field : type.fields)
        field.visit(owner, visitor);
}

bool visit_field(Component& component, std::string_view field, FieldVisitor& visitor) {
    const TypeInfo& type = component.type();
    const FieldInfo* info = type.find_field(field);
    if (!info) return false;
    info->visit(type.to_owner(component), visitor);
    return true;
}

namespace detail {

void visit_record_fields(const std::vector<FieldInfo>& fields, void* record, FieldVisitor& visitor) {
    for (const FieldInfo& field : fields)
        field.visit(record, visitor);
}

// Linear search in which the first match wins; without one the visitor is never called.
bool visit_record_field(const std::vector<FieldInfo>& fields, void* record, std::string_view name,
                        FieldVisitor& visitor) {
    for (const FieldInfo& field : fields) {
        if (field.name == name) {
            field.visit(record, visitor);
            return true;
        }
    }
    return false;
}

}  // namespace detail

}  // namespace platform
