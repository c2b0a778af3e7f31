/*
 * Exercises the field visitor, which hands each declared field of a component to a virtual method
 * chosen by the field's kind. Three visitors drive it: Describer turns fields into text lines,
 * Setter attempts one write and keeps the answer, and PathSetter walks through nested lists and
 * records to a single reference. EveryKind is the component they all visit, with Weapon and Shot
 * as records nested two deep. visit_fields covers the whole component in declaration order, while
 * visit_field looks up one name and returns whether it exists, which is separate from whether a
 * write was accepted.
 */
#include "platform/core/field_visit.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/controller_registry.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"

using platform::FieldVisitor;
using platform::GameObject;
using platform::IntegerField;
using platform::ListField;
using platform::RecordField;
using platform::Ref;
using platform::RefField;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// The one-byte underlying type sets the range a write may use. The enumerators do not limit it:
// 255 is accepted further down although no enumerator has that value.
enum class Mood : std::uint8_t { calm, angry = 7 };

struct Shot {
    Ref<Transform> place;
    float damage = 1.0f;
    static void declare_fields(auto& r) {
        r.field("place", &Shot::place);
        r.field("damage", &Shot::damage);
    }
};

// Holds a list of records that themselves hold a reference, so a visitor has to pass list, record,
// list and record before it reaches Shot::place.
struct Weapon {
    std::string name;
    std::vector<Shot> shots;
    static void declare_fields(auto& r) {
        r.field("name", &Weapon::name);
        r.field("shots", &Weapon::shots);
    }
};

// One field of every kind the visitor knows, and two it does not.
class EveryKind : public platform::Behaviour {
    BOROUGH_COMPONENT(EveryKind)
public:
    bool flag = true;
    int count = 3;
    // All bits set, to show that IntegerField::get() keeps unsigned values: the expected text is
    // 4294967295, not the -1 a signed 32-bit reading would give.
    std::uint32_t mask = 0xFFFFFFFFu;
    std::int8_t small = -2;
    Mood mood = Mood::angry;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "hi";
    Vec2 v2{1, 2};
    Vec3 v3{1, 2, 3};
    Vec4 v4{1, 2, 3, 4};
    platform::Quat q = platform::quat_xyzw(0, 0, 0, 1);
    Ref<GameObject> object;
    Ref<Transform> point;
    Ref<platform::RigidBody> body;
    std::vector<int> numbers{1, 2};
    std::array<Vec3, 3> corners{};
    Weapon weapon;
    std::vector<Weapon> weapons;
    platform::AudioClip clip;
    std::shared_ptr<const platform::AnimatorController> controller;
    // std::vector<bool> packs its elements into bits and has no bool objects to refer to, so it
    // arrives as unsupported and not as a list of bools.
    std::vector<bool> bits;
    std::map<int, int> table;

    // The order of these calls is the order in which the visitor receives the fields, so moving a
    // line here means moving the matching lines in the expected text.
    static void declare(auto& t) {
        t.field("flag", &EveryKind::flag);
        t.field("count", &EveryKind::count);
        t.field("mask", &EveryKind::mask);
        t.field("small", &EveryKind::small);
        t.field("mood", &EveryKind::mood);
        t.field("speed", &EveryKind::speed);
        t.field("precise", &EveryKind::precise);
        t.field("label", &EveryKind::label);
        t.field("v2", &EveryKind::v2);
        t.field("v3", &EveryKind::v3);
        t.field("v4", &EveryKind::v4);
        t.field("q", &EveryKind::q);
        t.field("object", &EveryKind::object);
        t.field("point", &EveryKind::point);
        t.field("body", &EveryKind::body);
        t.field("numbers", &EveryKind::numbers);
        t.field("corners", &EveryKind::corners);
        t.field("weapon", &EveryKind::weapon);
        t.field("weapons", &EveryKind::weapons);
        t.field("clip", &EveryKind::clip);
        t.field("controller", &EveryKind::controller);
        t.field("bits", &EveryKind::bits);
        t.field("table", &EveryKind::table);
    }
};

// Writes the field's kind and value as text, descending into lists and records.
class Describer : public FieldVisitor {
public:
    std::vector<std::string> lines;
    void visit_bool(std::string_view n, bool& v) override { add(n, "bool", v ? "true" : "false"); }
    // One wrapper serves int, std::uint32_t and std::int8_t; the value comes out widened, so
    // std::to_string prints -2 for small as a number and not as a character.
    void visit_integer(std::string_view n, IntegerField& v) override {
        add(n, "integer", std::to_string(v.get()));
    }
    void visit_enum(std::string_view n, IntegerField& v, std::string_view type) override {
        add(n, "enum " + std::string(type), std::to_string(v.get()));
    }
    void visit_float(std::string_view n, float& v) override { add(n, "float", std::to_string(v)); }
    void visit_double(std::string_view n, double& v) override { add(n, "double", std::to_string(v)); }
    void visit_string(std::string_view n, std::string& v) override { add(n, "string", v); }
    void visit_vec2(std::string_view n, Vec2&) override { add(n, "vec2", ""); }
    void visit_vec3(std::string_view n, Vec3&) override { add(n, "vec3", ""); }
    void visit_vec4(std::string_view n, Vec4&) override { add(n, "vec4", ""); }
    void visit_quat(std::string_view n, platform::Quat&) override { add(n, "quat", ""); }
    void visit_ref(std::string_view n, RefField& v) override {
        // Only null or set is written, since the target's address would differ from run to run.
        add(n, "ref " + std::string(v.target_type_name()), v.get() ? "set" : "null");
    }
    void visit_asset(std::string_view n, platform::AssetField& v) override {
        add(n, "asset " + std::string(v.asset_kind()), v.name());
    }
    // The list writes its own line first, with its size as the value, and then its elements.
    // Elements arrive with an empty name, so numbers {1, 2} gives "numbers | vector int32 | 2"
    // followed by " | integer | 1" and " | integer | 2".
    void visit_list(std::string_view n, ListField& v) override {
        add(n, std::string(v.resizable() ? "vector " : "array ") + std::string(v.element_type_name()),
            std::to_string(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
            v.visit_element(i, *this);
    }
    // Passing *this back in makes the record's fields land in the same lines vector, straight
    // after the record's own line and under their own names, without a prefix for the path.
    void visit_record(std::string_view n, RecordField& v) override {
        add(n, "record " + std::string(v.type_name()), "");
        v.visit_fields(*this);
    }
    void visit_unsupported(std::string_view n, std::string_view type) override {
        add(n, "unsupported", std::string(type));
    }

private:
    void add(std::string_view name, const std::string& kind, const std::string& value) {
        lines.push_back(std::string(name) + " | " + kind + " | " + value);
    }
};

TEST(FieldVisit, EveryDeclaredFieldArrivesAsItsKindInDeclarationOrder) {
    test_support::TestWorld world;
    GameObject& object = world.create("thing");
    auto& c = object.add_component<EveryKind>();
    c.object = &object;
    // One weapon with two default shots: the list line says 1, the inner list says 2, and each
    // shot adds a record line, a null place and a damage of 1.000000.
    c.weapons.push_back(Weapon{"Pistol", {Shot{}, Shot{}}});
    c.clip = platform::AudioClip{"bang", 0.5f};

    Describer d;
    platform::visit_fields(c, d);
    // Compared as whole text, so kind names, type names and number formatting all count. The
    // undeclared parts of a type never appear, and the default weapon shows an empty name and a
    // shots list of size 0 with no element lines after it.
    const std::vector<std::string> expected = {
        "flag | bool | true",
        "count | integer | 3",
        "mask | integer | 4294967295",
        "small | integer | -2",
        "mood | enum (anonymous namespace)::Mood | 7",
        "speed | float | 1.500000",
        "precise | double | 0.250000",
        "label | string | hi",
        "v2 | vec2 | ",
        "v3 | vec3 | ",
        "v4 | vec4 | ",
        "q | quat | ",
        "object | ref GameObject | set",
        "point | ref Transform | null",
        "body | ref RigidBody | null",
        "numbers | vector int32 | 2",
        " | integer | 1",
        " | integer | 2",
        "corners | array Vec3 | 3",
        " | vec3 | ",
        " | vec3 | ",
        " | vec3 | ",
        "weapon | record (anonymous namespace)::Weapon | ",
        "name | string | ",
        "shots | vector (anonymous namespace)::Shot | 0",
        "weapons | vector (anonymous namespace)::Weapon | 1",
        " | record (anonymous namespace)::Weapon | ",
        "name | string | Pistol",
        "shots | vector (anonymous namespace)::Shot | 2",
        " | record (anonymous namespace)::Shot | ",
        "place | ref Transform | null",
        "damage | float | 1.000000",
        " | record (anonymous namespace)::Shot | ",
        "place | ref Transform | null",
        "damage | float | 1.000000",
        "clip | asset audio clip | bang",
        "controller | asset animator controller | ",
        "bits | unsupported | std::vector<bool, std::allocator<bool> >",
        "table | unsupported | std::map<int, int, std::less<int>, std::allocator<std::pair<int const, int> > "
        ">",
    };
    EXPECT_EQ(d.lines, expected);
    // The type descriptor spells the full type in one string, container or Ref included, where the
    // visitor reports the container kind and the element type separately.
    EXPECT_EQ(c.type().find_field("weapons")->type_name, "vector<(anonymous namespace)::Weapon>");
    EXPECT_EQ(c.type().find_field("body")->type_name, "Ref<RigidBody>");
}

// Writes one value into whatever field it is handed, the way a loader does.
struct Setter : FieldVisitor {
    std::int64_t integer = 0;
    platform::Object* target = nullptr;
    std::size_t list_size = 0;
    // Starts false and is overwritten by the visit methods below with the answer of the field's
    // own check. The cases use a new Setter each, so an earlier answer cannot pass for a later
    // one.
    bool accepted = false;
    std::string asset;
    // The value is offered as 64 bits and the field decides whether it fits its own type, so the
    // visitor needs no knowledge of the width or sign.
    void visit_integer(std::string_view, IntegerField& v) override { accepted = v.set(integer); }
    void visit_enum(std::string_view, IntegerField& v, std::string_view) override {
        accepted = v.set(integer);
    }
    void visit_ref(std::string_view, RefField& v) override { accepted = v.set(target); }
    // A resizable list takes the new size; a fixed array answers false and keeps its length.
    void visit_list(std::string_view, ListField& v) override { accepted = v.resize(list_size); }
    void visit_asset(std::string_view, platform::AssetField& v) override { accepted = v.set_by_name(asset); }
};

TEST(FieldVisit, WritesAreCheckedAgainstTheFieldsType) {
    test_support::TestWorld world;
    GameObject& object = world.create("thing");
    GameObject& other = world.create("other");
    auto& c = object.add_component<EveryKind>();
    auto& body = other.add_component<platform::RigidBody>();

    struct IntegerCase {
        const char* field;
        std::int64_t value;
        bool accepted;
    };
    // Each refused value is just outside or far beyond its type: 1 << 40 does not fit an int, -1
    // is below an unsigned mask, 128 is one above the std::int8_t maximum of 127, and 256 is one
    // above what Mood's single byte holds.
    const IntegerCase integers[] = {
        {"count", -5, true},   {"count", 1LL << 40, false}, {"mask", -1, false}, {"mask", 0xFFFFFFFFLL, true},
        {"small", -128, true}, {"small", 128, false},       {"mood", 255, true}, {"mood", 256, false},
    };
    for (const IntegerCase& k : integers) {
        Setter s;
        s.integer = k.value;
        // A true result only says that the field exists; whether the value was taken is in
        // s.accepted.
        ASSERT_TRUE(platform::visit_field(c, k.field, s));
        EXPECT_EQ(s.accepted, k.accepted) << k.field << " = " << k.value;
    }
    // count was offered -5 and then 1 << 40. Finding -5 here shows that a refused write changes
    // nothing, neither clearing the field nor storing a truncated value.
    EXPECT_EQ(c.count, -5);
    EXPECT_EQ(c.small, -128);
    EXPECT_EQ(static_cast<int>(c.mood), 255);

    struct RefCase {
        const char* field;
        platform::Object* target;
        bool accepted;
    };
    // The target must have the type the Ref names. A GameObject, its Transform and its RigidBody
    // are three different objects, so none stands in for another even when they belong together.
    const RefCase refs[] = {
        {"body", &body, true},
        {"body", &other, false},  // an object is not its body
        {"body", &other.transform(), false},
        {"point", &other.transform(), true},
        {"point", &body, false},
        {"object", &other, true},
        {"object", nullptr, true},
    };
    for (const RefCase& k : refs) {
        Setter s;
        s.target = k.target;
        ASSERT_TRUE(platform::visit_field(c, k.field, s));
        EXPECT_EQ(s.accepted, k.accepted) << k.field;
    }
    EXPECT_EQ(c.body.get(), &body);  // the refused writes left it alone
    EXPECT_EQ(c.point.get(), &other.transform());
    // Null is a valid value for a reference: the last case replaced the earlier target with none
    // and was accepted.
    EXPECT_EQ(c.object.get(), nullptr);

    Setter grow;
    grow.list_size = 5;
    ASSERT_TRUE(platform::visit_field(c, "numbers", grow));
    EXPECT_TRUE(grow.accepted);
    EXPECT_EQ(c.numbers.size(), 5u);
    // corners is a std::array of three, so asking for four elements has to be refused, with the
    // size still 3 afterwards.
    Setter fixed;
    fixed.list_size = 4;
    ASSERT_TRUE(platform::visit_field(c, "corners", fixed));
    EXPECT_FALSE(fixed.accepted);
    EXPECT_EQ(c.corners.size(), 3u);

    Setter none;
    EXPECT_FALSE(platform::visit_field(c, "no_such_field", none));
}

TEST(FieldVisit, AssetsAreNamedThroughTheirCatalogues) {
    test_support::TestWorld world;
    auto& c = world.create("thing").add_component<EveryKind>();
    // The clip and the controller go into catalogues reached through free functions and not
    // through the world, which is why the test removes them again at its end.
    platform::register_audio_clip({"horn", 1.25f});
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->name = "field_visit_test_controller";
    platform::register_animator_controller(controller);

    Setter clip;
    clip.asset = "horn";
    ASSERT_TRUE(platform::visit_field(c, "clip", clip));
    EXPECT_TRUE(clip.accepted);
    // Only the name was written, so a length of 1.25 shows that the whole clip was fetched from
    // the catalogue.
    EXPECT_EQ(c.clip.length_seconds, 1.25f);
    clip.asset = "not_registered";  // kept by name: sounds may be registered after the scene loads
    platform::visit_field(c, "clip", clip);
    EXPECT_EQ(c.clip.name, "not_registered");

    Setter anim;
    anim.asset = "field_visit_test_controller";
    platform::visit_field(c, "controller", anim);
    EXPECT_TRUE(anim.accepted);
    // The field shares the registered controller; the comparison is between pointers, so an equal
    // copy would not pass.
    EXPECT_EQ(c.controller, controller);
    anim.asset = "missing_controller";
    platform::visit_field(c, "controller", anim);
    // Unlike a clip, a controller that is not registered is refused, and the field keeps the one
    // it had.
    EXPECT_FALSE(anim.accepted);
    EXPECT_EQ(c.controller, controller);

    platform::unregister_animator_controller("field_visit_test_controller");
    platform::clear_audio_clips();
}

// Follows a path of field names and element indices down to a reference and sets it.
struct PathSetter : FieldVisitor {
    std::vector<std::string> path;
    // Index of the next step in path. The same visitor object is passed down at every level, so
    // this position carries on from list to record and back.
    std::size_t at = 0;
    platform::Object* target = nullptr;
    bool every_step_found = true;
    bool set = false;
    void visit_record(std::string_view, RecordField& r) override {
        // The step is consumed before the nested visit begins, so the field reached next already
        // sees the step after it. If the name is unknown, visit_field returns false and
        // every_step_found stays false for good, because &= never raises it again.
        if (at < path.size()) every_step_found &= r.visit_field(path[at++], *this);
    }
    void visit_list(std::string_view, ListField& l) override {
        // A step that lands on a list must be a decimal index, since std::stoul throws on text
        // that holds no number.
        const std::size_t index = std::stoul(path[at++]);
        every_step_found &= index < l.size();
        l.visit_element(index, *this);
    }
    void visit_ref(std::string_view, RefField& ref) override {
        // Writes only when the whole path has been used up, so a reference met too early is left
        // alone and set stays false.
        if (at == path.size()) set = ref.set(target);
    }
};

TEST(FieldVisit, NestedRecordFieldsAreReachedByName) {
    test_support::TestWorld world;
    GameObject& object = world.create("thing");
    auto& c = object.add_component<EveryKind>();
    c.weapons.resize(2);
    c.weapons[1].shots.resize(1);

    PathSetter to_place;
    // The field name "weapons" is given to visit_field and is not part of the path. From there "1"
    // picks weapons[1], "shots" its list, "0" the only shot and "place" the reference, at which
    // point at is 4 and equals the path's length.
    to_place.path = {"1", "shots", "0", "place"};
    to_place.target = &object.transform();
    ASSERT_TRUE(platform::visit_field(c, "weapons", to_place));
    EXPECT_TRUE(to_place.every_step_found);
    EXPECT_TRUE(to_place.set);
    EXPECT_EQ(c.weapons[1].shots[0].place.get(), &object.transform());

    PathSetter unknown;
    // Index 0 exists, so the walk gets as far as the record and fails on the name, which is the
    // step that clears every_step_found.
    unknown.path = {"0", "no_such_field"};
    platform::visit_field(c, "weapons", unknown);
    EXPECT_FALSE(unknown.every_step_found);
}

}  // namespace
