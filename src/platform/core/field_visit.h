#pragma once
// Reading and writing declared fields without knowing their C++ types. The scene loader, the state
// dump and the debug window walk a component's fields (and the records, lists and references inside them)
// through one FieldVisitor, so a field declared once is loadable, dumpable and editable everywhere.
//
//     struct Printer : platform::FieldVisitor {
//         void visit_float(std::string_view name, float& value) override { ... }
//         void visit_list(std::string_view name, platform::ListField& list) override {
//             for (std::size_t i = 0; i < list.size(); ++i) list.visit_element(i, *this);
//         }
//     };
//     platform::visit_fields(component, printer);
//
// Kinds: bool, integers (any width, read and written as 64-bit with a range check), enums (as their
// integer), float, double, string, Vec2/Vec3/Vec4/Quat, references to scene things (Ref<T>), assets
// held by name (audio clips, animator controllers), std::vector and std::array of any kind, records
// with declare_fields; anything else arrives as visit_unsupported with a readable type name.
//
// List elements are visited with an empty name. Every visit method has an empty default, so a visitor
// overrides only the kinds it cares about.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/types.h"

namespace platform {

class Component;
class GameObject;
class Transform;
class FieldVisitor;
struct FieldInfo;

template <class Record>
const std::vector<FieldInfo>& record_fields();
template <class Record>
class RecordBuilder;

// "platform::Light::Kind" for the type; the compiler's name when it cannot be demangled.
std::string readable_type_name(const std::type_info& type);

// Whole numbers other than bool, which is a field kind of its own.
template <class T>
concept WholeNumber = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <class T>
concept Enumeration = std::is_enum_v<T>;
template <class T>
concept WholeNumberOrEnumeration = WholeNumber<T> || Enumeration<T>;
// vector<bool> hands out proxies, not references, so it cannot be a list field.
template <class T>
concept ListElement = !std::is_same_v<T, bool>;

// An integer or enum field of any width and signedness, read and written as a 64-bit integer.
class IntegerField {
public:
    template <WholeNumberOrEnumeration T>
    explicit IntegerField(T& value)
        : value_(&value),
          get_([](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); }),
          set_([](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); }),
          min_(static_cast<std::int64_t>(std::numeric_limits<Underlying<T>>::min())),
          max_(limit_max<Underlying<T>>()) {}

    std::int64_t get() const { return get_(value_); }
    // False, leaving the field as it was, when `value` does not fit the field's type.
    bool set(std::int64_t value) {
        if (!fits(value)) return false;
        set_(value_, value);
        return true;
    }
    bool fits(std::int64_t value) const { return value >= min_ && value <= max_; }
    std::int64_t min() const { return min_; }
    std::int64_t max() const { return max_; }  // clipped to int64 for a 64-bit unsigned field

private:
    template <class T>
    using Underlying =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    template <class I>
    static constexpr std::int64_t limit_max() {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            return std::numeric_limits<std::int64_t>::max();
        } else {
            return static_cast<std::int64_t>(std::numeric_limits<I>::max());
        }
    }

    void* value_;
    std::int64_t (*get_)(const void*);
    void (*set_)(void*, std::int64_t);
    std::int64_t min_;
    std::int64_t max_;
};

enum class RefTargetKind { game_object, transform, component };

// A Ref<T> field: reads the target, writes only things of type T.
class RefField {
public:
    virtual ~RefField() = default;
    virtual Object* get() const = 0;
    // Points the reference at `target`; null clears it. False, leaving it as it was, when the target is
    // not a T.
    virtual bool set(Object* target) = 0;
    virtual bool accepts(const Object& candidate) const = 0;
    virtual RefTargetKind target_kind() const = 0;
    virtual std::string_view target_type_name() const = 0;  // "GameObject", "Transform", "RigidBody"
};

// An asset held by value or shared pointer but named in data (an audio clip, an animator controller).
class AssetField {
public:
    virtual ~AssetField() = default;
    virtual std::string_view asset_kind() const = 0;  // "audio clip", "animator controller"
    virtual std::string name() const = 0;             // "" when none
    // "" clears. False, leaving the field as it was, when no asset of the kind has the name.
    virtual bool set_by_name(std::string_view name) = 0;
};

// A std::vector (resizable) or std::array (fixed) of any field kind.
class ListField {
public:
    virtual ~ListField() = default;
    virtual std::size_t size() const = 0;
    virtual bool resizable() const = 0;
    // False for a fixed array asked for another size; new vector elements are value-initialised.
    virtual bool resize(std::size_t count) = 0;
    // Visits element `index` (< size()) with an empty name.
    virtual void visit_element(std::size_t index, FieldVisitor& visitor) = 0;
    virtual std::string_view element_type_name() const = 0;
};

// A plain record with declare_fields (a button binding, a weapon entry).
class RecordField {
public:
    virtual ~RecordField() = default;
    virtual std::string_view type_name() const = 0;
    virtual const std::vector<FieldInfo>& fields() const = 0;
    virtual void visit_fields(FieldVisitor& visitor) = 0;
    // False when the record declares no field of that name.
    virtual bool visit_field(std::string_view name, FieldVisitor& visitor) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit_bool(std::string_view /*name*/, bool& /*value*/) {}
    virtual void visit_integer(std::string_view /*name*/, IntegerField& /*value*/) {}
    virtual void visit_enum(std::string_view /*name*/, IntegerField& /*value*/,
                            std::string_view /*enum_type*/) {}
    virtual void visit_float(std::string_view /*name*/, float& /*value*/) {}
    virtual void visit_double(std::string_view /*name*/, double& /*value*/) {}
    virtual void visit_string(std::string_view /*name*/, std::string& /*value*/) {}
    virtual void visit_vec2(std::string_view /*name*/, Vec2& /*value*/) {}
    virtual void visit_vec3(std::string_view /*name*/, Vec3& /*value*/) {}
    virtual void visit_vec4(std::string_view /*name*/, Vec4& /*value*/) {}
    // Components in (x, y, z, w) order, the order the game writes quaternions in.
    virtual void visit_quat(std::string_view /*name*/, Quat& /*value*/) {}
    virtual void visit_ref(std::string_view /*name*/, RefField& /*value*/) {}
    virtual void visit_asset(std::string_view /*name*/, AssetField& /*value*/) {}
    virtual void visit_list(std::string_view /*name*/, ListField& /*value*/) {}
    virtual void visit_record(std::string_view /*name*/, RecordField& /*value*/) {}
    virtual void visit_unsupported(std::string_view /*name*/, std::string_view /*type_name*/) {}
};

// Every declared field of the component, in declaration order (a base class's first).
void visit_fields(Component& component, FieldVisitor& visitor);
// One field by its declared name; false when the component's type declares none of that name.
bool visit_field(Component& component, std::string_view field, FieldVisitor& visitor);

// ------------------------------------------------------------------------------------------ traits
// FieldVisit<T>::visit(name, value, visitor) calls the visitor's method for T's kind;
// FieldVisit<T>::type_name() names T for lists, errors and the debug window.

namespace detail {

template <class T>
std::string type_name_of() {
    if constexpr (requires { T::component_type_name(); }) {
        return std::string(T::component_type_name());
    } else if constexpr (std::is_same_v<T, GameObject>) {
        return "GameObject";
    } else {
        std::string full = readable_type_name(typeid(T));
        // Scene data and the debug window speak the engine's names, not its namespace.
        if (full.rfind("platform::", 0) == 0) full.erase(0, 10);
        return full;
    }
}

}  // namespace detail

template <class T>
struct FieldVisit {
    static std::string type_name() { return detail::type_name_of<T>(); }
    static void visit(std::string_view name, T& /*value*/, FieldVisitor& visitor) {
        visitor.visit_unsupported(name, type_name());
    }
};

#define BOROUGH_PLAIN_FIELD_VISIT(Type, method, label)                                 \
    template <>                                                                        \
    struct FieldVisit<Type> {                                                          \
        static std::string type_name() { return label; }                               \
        static void visit(std::string_view name, Type& value, FieldVisitor& visitor) { \
            visitor.method(name, value);                                               \
        }                                                                              \
    };
BOROUGH_PLAIN_FIELD_VISIT(bool, visit_bool, "bool")
BOROUGH_PLAIN_FIELD_VISIT(float, visit_float, "float")
BOROUGH_PLAIN_FIELD_VISIT(double, visit_double, "double")
BOROUGH_PLAIN_FIELD_VISIT(std::string, visit_string, "string")
BOROUGH_PLAIN_FIELD_VISIT(Vec2, visit_vec2, "Vec2")
BOROUGH_PLAIN_FIELD_VISIT(Vec3, visit_vec3, "Vec3")
BOROUGH_PLAIN_FIELD_VISIT(Vec4, visit_vec4, "Vec4")
BOROUGH_PLAIN_FIELD_VISIT(Quat, visit_quat, "Quat")
#undef BOROUGH_PLAIN_FIELD_VISIT

template <WholeNumber T>
struct FieldVisit<T> {
    static std::string type_name() {
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    }
    static void visit(std::string_view name, T& value, FieldVisitor& visitor) {
        IntegerField field(value);
        visitor.visit_integer(name, field);
    }
};

template <Enumeration T>
struct FieldVisit<T> {
    static std::string type_name() { return detail::type_name_of<T>(); }
    static void visit(std::string_view name, T& value, FieldVisitor& visitor) {
        IntegerField field(value);
        static const std::string enum_name = type_name();
        visitor.visit_enum(name, field, enum_name);
    }
};

template <class T>
struct FieldVisit<Ref<T>> {
    static std::string type_name() { return "Ref<" + detail::type_name_of<T>() + ">"; }

    class Access final : public RefField {
    public:
        explicit Access(Ref<T>& ref) : ref_(ref) {}
        Object* get() const override { return ref_.get(); }
        bool set(Object* target) override {
            if (!target) {
                ref_ = Ref<T>();
                return true;
            }
            T* typed = dynamic_cast<T*>(target);
            if (!typed) return false;
            ref_ = Ref<T>(typed);
            return true;
        }
        bool accepts(const Object& candidate) const override {
            return dynamic_cast<const T*>(&candidate) != nullptr;
        }
        RefTargetKind target_kind() const override {
            if constexpr (std::is_same_v<T, GameObject>) {
                return RefTargetKind::game_object;
            } else if constexpr (std::is_same_v<T, Transform>) {
                return RefTargetKind::transform;
            } else {
                return RefTargetKind::component;
            }
        }
        std::string_view target_type_name() const override {
            static const std::string name = detail::type_name_of<T>();
            return name;
        }

    private:
        Ref<T>& ref_;
    };

    static void visit(std::string_view name, Ref<T>& value, FieldVisitor& visitor) {
        Access access(value);
        visitor.visit_ref(name, access);
    }
};

namespace detail {
template <class Container, class Element, bool Resizable>
class ListAccess final : public ListField {
public:
    explicit ListAccess(Container& values) : values_(values) {}
    std::size_t size() const override { return values_.size(); }
    bool resizable() const override { return Resizable; }
    bool resize(std::size_t count) override {
        if constexpr (Resizable) {
            values_.resize(count);
            return true;
        } else {
            return count == values_.size();
        }
    }
    void visit_element(std::size_t index, FieldVisitor& visitor) override {
        if (index < values_.size()) FieldVisit<Element>::visit({}, values_[index], visitor);
    }
    std::string_view element_type_name() const override {
        static const std::string name = FieldVisit<Element>::type_name();
        return name;
    }

private:
    Container& values_;
};
}  // namespace detail

template <ListElement T>
struct FieldVisit<std::vector<T>> {
    static std::string type_name() { return "vector<" + FieldVisit<T>::type_name() + ">"; }
    static void visit(std::string_view name, std::vector<T>& value, FieldVisitor& visitor) {
        detail::ListAccess<std::vector<T>, T, true> access(value);
        visitor.visit_list(name, access);
    }
};

template <class T, std::size_t N>
struct FieldVisit<std::array<T, N>> {
    static std::string type_name() {
        return "array<" + FieldVisit<T>::type_name() + ", " + std::to_string(N) + ">";
    }
    static void visit(std::string_view name, std::array<T, N>& value, FieldVisitor& visitor) {
        detail::ListAccess<std::array<T, N>, T, false> access(value);
        visitor.visit_list(name, access);
    }
};

namespace detail {
// Implemented in field_visit.cpp, where FieldInfo is complete.
void visit_record_fields(const std::vector<FieldInfo>& fields, void* record, FieldVisitor& visitor);
bool visit_record_field(const std::vector<FieldInfo>& fields, void* record, std::string_view name,
                        FieldVisitor& visitor);

template <class T>
class RecordAccess final : public RecordField {
public:
    explicit RecordAccess(T& record) : record_(record) {}
    std::string_view type_name() const override {
        static const std::string name = type_name_of<T>();
        return name;
    }
    const std::vector<FieldInfo>& fields() const override { return record_fields<T>(); }
    void visit_fields(FieldVisitor& visitor) override {
        visit_record_fields(record_fields<T>(), &record_, visitor);
    }
    bool visit_field(std::string_view name, FieldVisitor& visitor) override {
        return visit_record_field(record_fields<T>(), &record_, name, visitor);
    }

private:
    T& record_;
};
}  // namespace detail

// A plain struct that declares its own fields (a record inside a component, such as a weapon entry).
template <class T>
concept FieldRecord = std::is_class_v<T> && requires {
    &T::template declare_fields<RecordBuilder<T>>;
};

template <FieldRecord T>
struct FieldVisit<T> {
    static std::string type_name() { return detail::type_name_of<T>(); }
    static void visit(std::string_view name, T& value, FieldVisitor& visitor) {
        detail::RecordAccess<T> access(value);
        visitor.visit_record(name, access);
    }
};

}  // namespace platform
