/*
 * Lets a field visitor read or set a controller reference by name, through an adapter that lives
 * only for the visit and holds the field itself by reference, so a successful set changes the
 * visited object at once.
 */
#include "platform/animation/animator_controller.h"
#include "platform/animation/controller_registry.h"

namespace platform {
namespace {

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
        // Returning before the assignment leaves the field with the controller it had.
        if (!found) return false;
        controller_ = std::move(found);
        return true;
    }

private:
    std::shared_ptr<const AnimatorController>& controller_;
};

}  // namespace

void FieldVisit<std::shared_ptr<const AnimatorController>>::visit(
    std::string_view name, std::shared_ptr<const AnimatorController>& value, FieldVisitor& visitor) {
    ControllerAccess access(value);
    visitor.visit_asset(name, access);
}

}  // namespace platform
