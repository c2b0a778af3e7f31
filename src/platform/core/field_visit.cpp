#include "platform/core/field_visit.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/animation/controller_registry.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/type_info.h"

namespace platform {

std::string readable_type_name(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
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

namespace {

// A clip not in the catalogue keeps its name with an unknown length (it plays nothing audible), so a
// scene can name sounds before any backend has registered them.
class AudioClipAccess final : public AssetField {
public:
    explicit AudioClipAccess(AudioClip& clip) : clip_(clip) {}
    std::string_view asset_kind() const override { return "audio clip"; }
    std::string name() const override { return clip_.name; }
    bool set_by_name(std::string_view name) override {
        if (std::optional<AudioClip> known = find_audio_clip(name)) {
            clip_ = *known;
        } else {
            clip_ = AudioClip{std::string(name), 0.0f};
        }
        return true;
    }

private:
    AudioClip& clip_;
};

class ControllerAccess final : public AssetField {
public:
    explicit ControllerAccess(std::shared_ptr<const AnimatorController>& controller)
        : controller_(controller) {}
    std::string_view asset_kind() const override { return "animator controller"; }
    std::string name() const override { return controller_ ? controller_->name : std::string(); }
    bool set_by_name(std::string_view name) override {
        if (name.empty()) {
            controller_.reset();
            return true;
        }
        std::shared_ptr<const AnimatorController> found = find_animator_controller(name);
        if (!found) return false;
        controller_ = std::move(found);
        return true;
    }

private:
    std::shared_ptr<const AnimatorController>& controller_;
};

}  // namespace

void FieldVisit<AudioClip>::visit(std::string_view name, AudioClip& value, FieldVisitor& visitor) {
    AudioClipAccess access(value);
    visitor.visit_asset(name, access);
}

void FieldVisit<std::shared_ptr<const AnimatorController>>::visit(
    std::string_view name, std::shared_ptr<const AnimatorController>& value, FieldVisitor& visitor) {
    ControllerAccess access(value);
    visitor.visit_asset(name, access);
}

}  // namespace platform
