#pragma once
// Each component class declares its fields and named operations once:
//
//     class Lamp : public platform::Behaviour {
//         BOROUGH_COMPONENT(Lamp)
//     public:
//         float intensity = 1.0f;
//         platform::Ref<platform::GameObject> bulb;
//         void OFF();
//         static void declare(auto& t) {
//             t.field("intensity", &Lamp::intensity);
//             t.field("bulb", &Lamp::bulb);
//             t.operation("OFF", &Lamp::OFF);
//         }
//     };
//
// That one declaration drives copies (instantiate remaps the references that point inside the copied
// hierarchy), scene loading, delayed calls and routines started by name, animation events and button
// bindings. A derived class's declare calls its base's declare(t) first.
//
// Plain records held in fields (a weapon entry, a mission entry) declare `static void
// declare_fields(auto& r)` with r.field(...) so references inside them are remapped too.

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/field_visit.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class Behaviour;
class Component;
class GameObject;

// Maps things of a copied hierarchy to their copies; anything else maps to itself.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* map(Object* source) const = 0;
};

template <class T>
struct FieldTraits {
    static void remap(T&, const RefRemap&) {}
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void remap(Ref<T>& ref, const RefRemap& remap) {
        if (T* target = ref.get()) ref = Ref<T>(static_cast<T*>(remap.map(target)));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void remap(std::vector<T>& values, const RefRemap& remap) {
        for (T& value : values)
            FieldTraits<T>::remap(value, remap);
    }
};

template <>
struct FieldTraits<std::vector<bool>> {
    static void remap(std::vector<bool>&, const RefRemap&) {}
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
    static void remap(std::array<T, N>& values, const RefRemap& remap) {
        for (T& value : values)
            FieldTraits<T>::remap(value, remap);
    }
};

// Field description over an owner of unknown type (the component or record that declares it).
struct FieldInfo {
    std::string name;
    std::string type_name;  // readable, for errors and the scene panel: "float", "Ref<RigidBody>"
    std::function<void(const void* source, void* target)> assign;
    std::function<void(void* owner, const RefRemap&)> remap;
    // Hands the field to the visitor as its kind (field_visit.h), named by `name`.
    std::function<void(void* owner, FieldVisitor&)> visit;
};

template <class Record>
class RecordBuilder;

template <class Record>
const std::vector<FieldInfo>& record_fields();

// Records with a declaration remap through it; records without one hold no references.
template <class T>
requires std::is_class_v<T> && requires {
    &T::template declare_fields<RecordBuilder<T>>;
}
struct FieldTraits<T> {
    static void remap(T& record, const RefRemap& remap) {
        for (const FieldInfo& field : record_fields<T>())
            field.remap(&record, remap);
    }
};

template <class Owner, class T, class Declarer>
FieldInfo make_field_info(std::string name, T Declarer::*member) {
    static_assert(std::is_base_of_v<Declarer, Owner>);
    FieldInfo info;
    info.name = std::move(name);
    info.assign = [member](const void* source, void* target) {
        static_cast<Owner*>(target)->*member = static_cast<const Owner*>(source)->*member;
    };
    info.remap = [member](void* owner, const RefRemap& remap) {
        FieldTraits<T>::remap(static_cast<Owner*>(owner)->*member, remap);
    };
    info.type_name = FieldVisit<T>::type_name();
    info.visit = [member, field_name = info.name](void* owner, FieldVisitor& visitor) {
        FieldVisit<T>::visit(field_name, static_cast<Owner*>(owner)->*member, visitor);
    };
    return info;
}

template <class Record>
class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <class T, class Declarer>
    RecordBuilder& field(std::string name, T Declarer::*member) {
        fields_.push_back(make_field_info<Record>(std::move(name), member));
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

template <class Record>
const std::vector<FieldInfo>& record_fields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> list;
        RecordBuilder<Record> builder(list);
        Record::declare_fields(builder);
        return list;
    }();
    return fields;
}

// The one argument an operation bound by name may take.
struct OperationArg {
    enum class Kind { none, integer, real, text, object };
    Kind kind = Kind::none;
    int int_value = 0;
    float float_value = 0.0f;
    std::string text_value;
    Ref<GameObject> object_value;
};

struct OperationInfo {
    std::string name;
    OperationArg::Kind arg_kind = OperationArg::Kind::none;
    bool is_routine = false;
    std::function<void(Component&, const OperationArg&)> call;        // plain operations
    std::function<Routine(Component&, const OperationArg&)> routine;  // operations that are routines
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component&)> to_owner;  // the component as its declaring class, for fields
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // The frame phases the class overrides (BehaviourPhase bits), and the class they were read from:
    // an instance of another class (a subclass without its own declaration) gets every phase.
    unsigned behaviour_phases = ~0u;
    const std::type_info* declared_class = nullptr;

    const OperationInfo* find_operation(std::string_view operation) const;
    const FieldInfo* find_field(std::string_view field) const;
    // Copies every declared field from one instance of this type to another.
    void copy_fields(Component& source, Component& target) const;
    void remap_fields(Component& target, const RefRemap& remap) const;
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class T, class Declarer>
    TypeBuilder& field(std::string name, T Declarer::*member) {
        info_.fields.push_back(make_field_info<C>(std::move(name), member));
        return *this;
    }

    template <class Declarer>
    TypeBuilder& operation(std::string name, void (Declarer::*fn)()) {
        return add(std::move(name), OperationArg::Kind::none,
                   [fn](Component& c, const OperationArg&) { (owner(c).*fn)(); });
    }
    template <class Declarer>
    TypeBuilder& operation(std::string name, void (Declarer::*fn)(int)) {
        return add(std::move(name), OperationArg::Kind::integer,
                   [fn](Component& c, const OperationArg& a) { (owner(c).*fn)(a.int_value); });
    }
    template <class Declarer>
    TypeBuilder& operation(std::string name, void (Declarer::*fn)(float)) {
        return add(std::move(name), OperationArg::Kind::real,
                   [fn](Component& c, const OperationArg& a) { (owner(c).*fn)(a.float_value); });
    }
    template <class Declarer>
    TypeBuilder& operation(std::string name, void (Declarer::*fn)(const std::string&)) {
        return add(std::move(name), OperationArg::Kind::text,
                   [fn](Component& c, const OperationArg& a) { (owner(c).*fn)(a.text_value); });
    }
    template <class Declarer>
    TypeBuilder& operation(std::string name, void (Declarer::*fn)(GameObject*)) {
        return add(std::move(name), OperationArg::Kind::object,
                   [fn](Component& c, const OperationArg& a) { (owner(c).*fn)(a.object_value.get()); });
    }
    template <class Declarer>
    TypeBuilder& operation(std::string name, Routine (Declarer::*fn)()) {
        OperationInfo op;
        op.name = std::move(name);
        op.is_routine = true;
        op.routine = [fn](Component& c, const OperationArg&) { return (owner(c).*fn)(); };
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    static C& owner(Component& c) { return static_cast<C&>(c); }
    TypeBuilder& add(std::string name, OperationArg::Kind kind,
                     std::function<void(Component&, const OperationArg&)> call) {
        OperationInfo op;
        op.name = std::move(name);
        op.arg_kind = kind;
        op.call = std::move(call);
        info_.operations.push_back(std::move(op));
        return *this;
    }

    TypeInfo& info_;
};

enum BehaviourPhase : unsigned { phase_fixed_update = 1u, phase_update = 2u, phase_late_update = 4u };

// Whether C's `name` is still Behaviour's own empty one. Anything unreadable (an overload, a private
// override) counts as overridden, so the phase is kept.
#define BOROUGH_INHERITS_BEHAVIOUR_PHASE(name)                                            \
    [] {                                                                                  \
        if constexpr (requires { &C::name; })                                             \
            return std::is_same_v<decltype(&C::name), void (::platform::Behaviour::*)()>; \
        else                                                                              \
            return false;                                                                 \
    }()

template <class C>
constexpr unsigned behaviour_phases_of() {
    unsigned phases = 0;
    if (!BOROUGH_INHERITS_BEHAVIOUR_PHASE(fixed_update)) phases |= phase_fixed_update;
    if (!BOROUGH_INHERITS_BEHAVIOUR_PHASE(update)) phases |= phase_update;
    if (!BOROUGH_INHERITS_BEHAVIOUR_PHASE(late_update)) phases |= phase_late_update;
    return phases;
}
#undef BOROUGH_INHERITS_BEHAVIOUR_PHASE

template <class C>
const TypeInfo& type_info_of() {
    static const TypeInfo info = [] {
        TypeInfo built;
        built.name = std::string(C::component_type_name());
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            built.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        }
        built.to_owner = [](Component& c) -> void* { return static_cast<C*>(&c); };
        built.behaviour_phases = behaviour_phases_of<C>();
        built.declared_class = &typeid(C);
        TypeBuilder<C> builder(built);
        if constexpr (requires { C::declare(builder); }) C::declare(builder);
        return built;
    }();
    return info;
}

}  // namespace platform

// Gives a component class its name and type description. Put it first in the class body.
#define BOROUGH_COMPONENT(Class)                              \
public:                                                       \
    static constexpr std::string_view component_type_name() { \
        return #Class;                                        \
    }                                                         \
    const ::platform::TypeInfo& type() const override {       \
        return ::platform::type_info_of<Class>();             \
    }                                                         \
                                                              \
private:
