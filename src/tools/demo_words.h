#pragma once
// The words the demo store's people, streets, titles and goods are made
// of. Every name is made up.

#include <span>
#include <string>
#include <string_view>

namespace reelkeep::tools::demo_words {

// A customer's last name, as a town has them: a few names borne by many
// families (SMITH by about one customer in 55, JOHNSON by one in 70), then
// fewer and fewer, and a long tail of names borne by a handful; some share
// their first letters, as SMITH, SMITHSON and SMITHERS do. `roll` is a draw
// of 0 to kSurnameRolls - 1.
inline constexpr long kSurnameRolls = 10000;
std::string lastName(long roll);
std::span<const std::string_view> firstNames();
std::span<const std::string_view> childNames();
std::span<const std::string_view> streets();
std::span<const std::string_view> streetKinds();
std::span<const std::string_view> employers();
std::span<const std::string_view> clerkMessages();
std::span<const std::string_view> phoneExchanges();

// Title parts.
std::span<const std::string_view> adjectives();
std::span<const std::string_view> nouns();
std::span<const std::string_view> places();
std::span<const std::string_view> heroes();

struct Good {
    std::string_view description;
    long cents;
};
std::span<const Good> players();
std::span<const Good> miscItems();  // rented
std::span<const Good> merchandise();
std::span<const std::string_view> otherCharges();
std::span<const std::string_view> cashiers();

}  // namespace reelkeep::tools::demo_words
