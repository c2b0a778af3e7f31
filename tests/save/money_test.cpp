/*
 * Checks the money functions and the preference facade against the store beneath them. Most tests
 * write a starting value straight into platform::preferences(), call one save function, then
 * compare both its return value and what the store now holds. This works because the facade, the
 * money functions and the store share the same keys, so a value written through one is read
 * through another. The price helpers at the end are plain arithmetic and touch no store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/storage/preference_store.h"
#include "save/enum_save_var.h"
#include "save/money.h"
#include "save/preference_keys.h"
#include "save/save_playerpref.h"
#include "save_fixture.h"

namespace {

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

using SaveMoney = save_test::SaveFolderTest;

TEST_F(SaveMoney, AbsentKeysReadAsDefaultsAndTheFacadeIsTheStore) {
    for (const std::string_view key :
         {Enum_save_var::score, save::keys::health, save::keys::stamina_inc_price, save::keys::reward}) {
        EXPECT_EQ(Save_Playerpref::Get_Save_int(key), 0) << key;
    }
    for (const std::string_view key : {save::keys::clothes_save, save::keys::combo2, save::keys::gdpr,
                                       save::keys::tutorial_ingame, std::string_view("some_texture")}) {
        EXPECT_EQ(Save_Playerpref::Get_Save_string(key), "") << key;
    }

    Save_Playerpref::Save_int(save::keys::health, 150);
    Save_Playerpref::Save_string(save::keys::combo2, "Combo2");
    // Reading with literal key texts pins the spelling behind the constants: a changed constant
    // would no longer find values saved earlier.
    EXPECT_EQ(platform::preferences().get_int("health"), 150);
    EXPECT_EQ(platform::preferences().get_string("Combo2"), "Combo2");
    EXPECT_EQ(Save_Playerpref::Get_Save_int("Health"), 0) << "keys are case-sensitive";

    // "Reward" is written on the store directly and read back the same way by the payout.
    platform::preferences().set_int(save::keys::reward, 1500);
    EXPECT_EQ(Save_Playerpref::Get_Save_int("Reward"), 1500);

    // A deleted key reads as 0 again, just like one that was not written.
    Save_Playerpref::delete_playerpref(save::keys::health);
    EXPECT_EQ(Save_Playerpref::Get_Save_int(save::keys::health), 0);
}

TEST_F(SaveMoney, TheBalanceLivesUnderTheEmptyKeyAndIsNeverCached) {
    static_assert(Enum_save_var::score.empty());
    EXPECT_EQ(save::money_balance(), 0);
    EXPECT_EQ(save::add_money(80000), 80000);
    EXPECT_EQ(platform::preferences().get_int(""), 80000);

    // Another writer of the key (the HUD, a payout) between two operations is seen by the next one.
    platform::preferences().set_int("", 5);
    // 5 + 10 gives 15; a balance remembered from the addition above would give 80010.
    EXPECT_EQ(save::add_money(10), 15);
    EXPECT_TRUE(save::try_spend(15));
    EXPECT_EQ(platform::preferences().get_int(""), 0);
}

TEST_F(SaveMoney, AdditionsSaturateInsteadOfWrapping) {
    struct Case {
        std::int32_t balance, amount, expected;
    };
    // Results are clamped at both ends of the Int32 range: int_max - 10 plus 80000 stops at
    // int_max, and int_min + 1 minus 2 stops at int_min. There is no floor at zero, so a negative
    // amount is simply taken off.
    const Case cases[] = {
        {0, 80000, 80000},           {int_max - 10, 80000, int_max}, {int_max, 1, int_max},
        {int_max, int_max, int_max}, {int_max, -1, int_max - 1},     {100, -30, 70},
        {int_min + 1, -2, int_min},  {-10, int_min, int_min},
    };
    for (const Case& c : cases) {
        platform::preferences().set_int(Enum_save_var::score, c.balance);
        EXPECT_EQ(save::add_money(c.amount), c.expected) << c.balance << " + " << c.amount;
        EXPECT_EQ(platform::preferences().get_int(Enum_save_var::score), c.expected);
    }
}

TEST_F(SaveMoney, APurchaseBelowThePriceIsRefusedAndWritesNothing) {
    struct Case {
        std::int32_t balance, price;
        bool bought;
        std::int32_t after;
    };
    // The rule is balance >= price, so spending the exact balance succeeds and leaves 0. A balance
    // of -5 cannot even buy at price 0. A price of -1 on a full balance would give int_max + 1,
    // and stays at int_max.
    const Case cases[] = {
        {100, 100, true, 0},    {100, 99, true, 1},
        {100, 101, false, 100}, {0, 1, false, 0},
        {0, 0, true, 0},        {int_max, int_max, true, 0},
        {-5, 0, false, -5},     {int_max, -1, true, int_max},  // never wraps, whatever a scene's price says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
        platform::preferences().set_int(Enum_save_var::score, c.balance);
        // Counted after the starting balance is set, so that write is not included. An equal count
        // later shows a refusal did not even rewrite the same value.
        const std::uint64_t writes = platform::preferences().write_count();
        EXPECT_EQ(save::try_spend(c.price), c.bought);
        EXPECT_EQ(save::money_balance(), c.after);
        if (!c.bought) {
            EXPECT_EQ(platform::preferences().write_count(), writes);
        }
    }
}

TEST(SavePrices, DoublingSaturatesAndCheckedAdditionReportsOverflow) {
    struct DoubleCase {
        std::int32_t price, doubled;
    };
    // 1073741823 is the largest price whose double still fits, at 2147483646. One more would
    // double to 2147483648, one above int_max, and is clamped.
    const DoubleCase doubles[] = {
        {0, 0}, {500, 1000}, {1073741823, 2147483646}, {1073741824, int_max}, {int_max, int_max},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(save::saturating_double(c.price), c.doubled) << c.price;

    struct AddCase {
        std::int32_t a, b;
        std::optional<std::int32_t> sum;
    };
    // Unlike the saturating functions, checked_add yields no value on overflow in either
    // direction. Reaching int_max exactly is still a sum, and operands of opposite sign cannot
    // overflow, as int_min + int_max = -1 shows.
    const AddCase adds[] = {
        {100, 25, 125},
        {int_max - 1, 1, int_max},
        {int_max, 1, std::nullopt},
        {int_max, int_max, std::nullopt},
        {int_min, -1, std::nullopt},
        {int_min, int_max, -1},
    };
    for (const AddCase& c : adds)
        EXPECT_EQ(save::checked_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
