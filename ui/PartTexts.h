// What the part lists show beside the texts of an entry: price texts, the price
// column's caption and the indexes of the icons in the window's image list.
#pragma once

#include <string>
#include <string_view>

#include "catalog/CatalogEntries.h"

namespace ortello {

// The window's own images come first; the percent icons for 1 % to 99 % follow.
inline constexpr int kPictureImage = 0;
inline constexpr int kSpecificationImage = 1;
inline constexpr int kOwnImageCount = 4;
inline constexpr int kPercentIconCount = 99;

// The number on a discount's percent icon: discount × 100 + 0.1, truncated
// (0.125 shows 12).
int PercentIconNumber(double discount);
// The image index of the percent icon (number + 3) for a discount above 0, or -1.
// A discount below 1 % or of 100 % and more has no icon rather than borrowing one
// of the window's own images or reaching past the list.
int PercentIconIndex(double discount);

// The entry's currency symbol followed by its price in the system's currency
// format without the system's symbol ("CAN$337.50").
std::string PriceText(const TBasePartEntry& entry);
// The price column's caption: the designed caption, a blank and the currency's
// short name ("Price in US$").
std::string PriceColumnCaption(std::string_view designCaption, TCurrencyType currency);

}  // namespace ortello
