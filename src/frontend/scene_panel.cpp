/*
 * Draws a live inspector for the running scene: a tree of objects above, and the selected object's
 * properties and component fields below. Each frame the tree is walked from the root objects, a
 * click stores the selection, and the details are then drawn from it. Component fields reach
 * FieldEditor through the engine's field visitor, which picks the widget by field kind and writes
 * edits straight back. Widgets work on copies wherever the engine has a setter, so a setter runs
 * only when the user changed something.
 */
#include "frontend/scene_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/field_visit.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"

namespace frontend {
namespace {

// Edits a string in a fixed buffer; returns true when the text was changed (on Enter or focus loss).
bool edit_text(const char* label, std::string& value) {
    // The buffer is refilled from the value every frame. ImGui keeps its own copy of the text
    // while the field is being typed in, so the refill does not disturb it, and the value changes
    // only once InputText returns true on Enter.
    char buffer[256];
    const std::size_t n = std::min(value.size(), sizeof buffer - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    if (!ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) return false;
    value = buffer;
    return true;
}

// Component is tried after GameObject and gives the owner's name with the type, such as "Door
// (Light)". A null reference reads "(none)".
std::string object_label(const platform::Object* object) {
    if (!object) return "(none)";
    if (const auto* go = dynamic_cast<const platform::GameObject*>(object)) return go->name();
    if (const auto* c = dynamic_cast<const platform::Component*>(object))
        return c->game_object().name() + " (" + c->type().name + ")";
    return "(object)";
}

// One ImGui editor per field kind. List elements come with an empty name and get their index.
class FieldEditor final : public platform::FieldVisitor {
public:
    void visit_bool(std::string_view name, bool& value) override { ImGui::Checkbox(label(name), &value); }
    void visit_integer(std::string_view name, platform::IntegerField& field) override {
        // The field may be of another integer width, so the edit goes through a 64-bit copy and
        // set() is called only on a change.
        long long v = field.get();
        if (ImGui::InputScalar(label(name), ImGuiDataType_S64, &v)) field.set(v);
    }
    // Enums are edited as their raw number, with the type's name shown dimmed beside it.
    void visit_enum(std::string_view name, platform::IntegerField& field, std::string_view type) override {
        long long v = field.get();
        if (ImGui::InputScalar(label(name), ImGuiDataType_S64, &v)) field.set(v);
        ImGui::SameLine();
        ImGui::TextDisabled("%.*s", static_cast<int>(type.size()), type.data());
    }
    void visit_float(std::string_view name, float& value) override {
        ImGui::DragFloat(label(name), &value, 0.01f);
    }
    void visit_double(std::string_view name, double& value) override {
        ImGui::InputScalar(label(name), ImGuiDataType_Double, &value);
    }
    void visit_string(std::string_view name, std::string& value) override { edit_text(label(name), value); }
    void visit_vec2(std::string_view name, platform::Vec2& v) override {
        ImGui::DragFloat2(label(name), &v[0], 0.01f);
    }
    void visit_vec3(std::string_view name, platform::Vec3& v) override {
        ImGui::DragFloat3(label(name), &v[0], 0.01f);
    }
    void visit_vec4(std::string_view name, platform::Vec4& v) override {
        ImGui::DragFloat4(label(name), &v[0], 0.01f);
    }
    void visit_quat(std::string_view name, platform::Quat& q) override {
        // The components are copied into x, y, z, w order for the widget, so the display does not
        // depend on how the quaternion type stores them.
        float xyzw[4] = {q.x, q.y, q.z, q.w};
        if (ImGui::DragFloat4(label(name), xyzw, 0.01f)) {
            platform::Quat edited = q;
            edited.x = xyzw[0];
            edited.y = xyzw[1];
            edited.z = xyzw[2];
            edited.w = xyzw[3];
            // A hand edit would rarely stay unit length; a rotation must.
            if (glm::length(edited) > 1e-6f) q = glm::normalize(edited);
        }
    }
    void visit_ref(std::string_view name, platform::RefField& ref) override {
        // A reference is shown but cannot be retargeted here. The button appears only when the
        // target is an object or a component, and for a component it leads to the object that owns
        // it.
        const std::string target = object_label(ref.get());
        ImGui::Text("%s: %s", label(name), target.c_str());
        platform::GameObject* owner = nullptr;
        if (auto* go = dynamic_cast<platform::GameObject*>(ref.get())) owner = go;
        if (auto* c = dynamic_cast<platform::Component*>(ref.get())) owner = &c->game_object();
        if (!owner) return;
        ImGui::SameLine();
        // Every reference field uses the same button text, so the field's name goes on the ID
        // stack to tell the buttons apart.
        ImGui::PushID(label(name));
        if (ImGui::SmallButton("select")) jump_to = owner;
        ImGui::PopID();
    }
    void visit_asset(std::string_view name, platform::AssetField& asset) override {
        std::string value = asset.name();
        if (edit_text(label(name), value)) asset.set_by_name(value);
    }
    void visit_list(std::string_view name, platform::ListField& list) override {
        // The title is copied out before the elements are visited, because each of them overwrites
        // the shared label buffer. The size is part of the title and so of the node's ImGui ID: a
        // list that grows from 3 to 4 elements is a new node with its own open state.
        const std::string title = std::string(label(name)) + " [" + std::to_string(list.size()) + "]";
        if (!ImGui::TreeNode(title.c_str())) return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            index_ = static_cast<int>(i);
            list.visit_element(i, *this);
            index_ = -1;
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    void visit_record(std::string_view name, platform::RecordField& record) override {
        if (!ImGui::TreeNode(label(name))) return;
        // Inside a record the fields have names of their own, so the list position is set aside
        // and put back afterwards for the list that is being walked.
        const int saved = index_;
        index_ = -1;
        record.visit_fields(*this);
        index_ = saved;
        ImGui::TreePop();
    }
    void visit_unsupported(std::string_view name, std::string_view type) override {
        ImGui::TextDisabled("%s: (%.*s)", label(name), static_cast<int>(type.size()), type.data());
    }

    // A reference's "select" button was pressed: the panel moves to that object after drawing.
    platform::GameObject* jump_to = nullptr;

private:
    // Returns a pointer into label_, so the result holds only until the next call; copy it if
    // another field is visited first. An empty name becomes the list position, "[2]" for the third
    // element, and a name longer than 95 characters is cut.
    const char* label(std::string_view name) {
        if (name.empty()) {
            std::snprintf(label_, sizeof label_, "[%d]", index_);
        } else {
            std::snprintf(label_, sizeof label_, "%.*s", static_cast<int>(name.size()), name.data());
        }
        return label_;
    }
    char label_[96] = {};
    int index_ = -1;
};

}  // namespace

void ScenePanel::draw(platform::Engine& engine) {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, 640), ImGuiCond_FirstUseEver);
    // ImGui wants End for every Begin, even when Begin returns false for a collapsed window. The
    // same holds for BeginChild and EndChild below.
    if (!ImGui::Begin("Scene (F1)")) {
        ImGui::End();
        return;
    }
    // The one font is loaded large for the game's UI; a tool window wants more lines on screen.
    ImGui::SetWindowFontScale(0.55f);
    // The tree takes 40% of the height that is left and scrolls on its own.
    if (ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.4f), true)) {
        for (const auto& object : engine.scene().objects()) {
            // Only roots start here; draw_tree_node reaches the children by recursion.
            if (!object->transform().parent() && !object->is_pending_destroy()) draw_tree_node(*object);
        }
    }
    ImGui::EndChild();
    // Read after the tree is drawn, so a click shows its object's details in the same frame.
    if (platform::GameObject* object = selected_.get()) {
        draw_selected(engine, *object);
    } else {
        ImGui::TextDisabled("Select an object in the tree.");
    }
    ImGui::End();
}

void ScenePanel::draw_tree_node(platform::GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    const auto& children = object.transform().children();
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
    // The object's address is the node's ID, so objects with equal names open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    if (!object.active_in_hierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&object);
    // TreePop belongs only to an open node. ImGui reports a leaf as open, so a leaf passes through
    // the empty loop and is popped too.
    if (!open) return;
    for (platform::Transform* child : children)
        draw_tree_node(child->game_object());
    ImGui::TreePop();
}

void ScenePanel::draw_selected(platform::Engine& engine, platform::GameObject& object) {
    // The object's address scopes all widget IDs below, so half-typed text or a drag does not
    // carry over when another object is selected.
    ImGui::PushID(&object);
    std::string name = object.name();
    if (edit_text("name", name)) object.set_name(name);
    std::string tag = object.tag();
    if (edit_text("tag", tag)) object.set_tag(tag);
    int layer = object.layer();
    // Looked up before the edit, so a changed layer shows its new name from the next frame.
    // Entries are clamped: 40 is stored as 31.
    const std::string& layer_name = engine.layers().name(layer);
    if (ImGui::InputInt("layer", &layer)) object.set_layer(std::clamp(layer, 0, 31));
    ImGui::SameLine();
    ImGui::TextDisabled("%s", layer_name.empty() ? "(unnamed)" : layer_name.c_str());
    bool active = object.active_self();
    if (ImGui::Checkbox("active", &active)) object.set_active(active);

    platform::Transform& t = object.transform();
    platform::Vec3 position = t.local_position(), euler = t.local_euler_angles(), scale = t.local_scale();
    if (ImGui::DragFloat3("local position", &position[0], 0.01f)) t.set_local_position(position);
    if (ImGui::DragFloat3("local rotation", &euler[0], 0.5f)) t.set_local_euler_angles(euler);
    if (ImGui::DragFloat3("local scale", &scale[0], 0.01f)) t.set_local_scale(scale);

    // One editor serves all components, and its jump_to is read only after the loop, so the
    // selection does not change while this object is still being drawn.
    FieldEditor editor;
    for (const auto& component : object.components()) {
        platform::Component& c = *component;
        // Two components of the same type have the same header text; the address keeps their
        // widgets apart.
        ImGui::PushID(&c);
        if (ImGui::CollapsingHeader(c.type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            if (auto* behaviour = dynamic_cast<platform::Behaviour*>(&c)) {
                bool enabled = behaviour->enabled();
                if (ImGui::Checkbox("enabled", &enabled)) behaviour->set_enabled(enabled);
            }
            platform::visit_fields(c, editor);
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    if (editor.jump_to) select(editor.jump_to);
}

}  // namespace frontend
