#pragma once
/// The record an ad network hands over with a paid impression: the amount in millionths of the
/// currency unit, the currency, and how exact the amount is.

#include <cstdint>
#include <string>

namespace engine {

struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    /// The record's type name, which revenue reports pass on as the ad type.
    static constexpr const char* kTypeName = "AdValue";

    PrecisionType Precision = PrecisionType::Unknown;
    /// Micros: 1000000 is one unit of the currency.
    std::int64_t Value = 0;
    std::string CurrencyCode;
};

}  // namespace engine
