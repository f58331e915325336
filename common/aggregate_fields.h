// How many fields an aggregate has, at compile time: a value that lists
// every input of something (a frame, say) can then break the build when a
// field is added and not yet handled everywhere it must be.
#pragma once

#include <cstddef>

namespace aggregate_fields_detail {
// Converts to whatever a field wants, so T{AnyField{}, ...} compiles for as
// many initialisers as T has fields and no more.
struct AnyField {
    template <typename T>
    constexpr operator T() const;  // never defined: used only unevaluated
};
}  // namespace aggregate_fields_detail

template <typename T, typename... Fields>
constexpr std::size_t AggregateFieldCount() {
    using aggregate_fields_detail::AnyField;
    if constexpr (requires { T{Fields{}..., AnyField{}}; })
        return AggregateFieldCount<T, Fields..., AnyField>();
    else
        return sizeof...(Fields);
}
