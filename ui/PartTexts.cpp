/*
 * Turns a discount into the number and image index of its percent icon and builds the price texts.
 */
#include "ui/PartTexts.h"

#include <cmath>

namespace ortello {

int PercentIconNumber(double discount) {
    // The 0.1 absorbs binary rounding: 0.29 × 100 lands a hair below 29 and still shows 29.
    const double p = std::trunc(discount * 100 + 0.1);
    if (!(p > -1e9 && p < 1e9)) return 0;  // NaN and absurd values show nothing
    return static_cast<int>(p);
}

int PercentIconIndex(double discount) {
    if (!(discount > 0)) return -1;
    const int p = PercentIconNumber(discount);
    // 1 % gives image 4 and 99 % gives image 102.
    return p >= 1 && p <= kPercentIconCount ? p + kOwnImageCount - 1 : -1;
}

std::string PriceText(const TBasePartEntry& entry) { return entry.FormattedPrice(); }

std::string PriceColumnCaption(std::string_view designCaption, TCurrencyType currency) {
    return std::string(designCaption) + " " + CurrencyText(currency).ShortName;
}

}  // namespace ortello
