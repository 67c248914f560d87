#pragma once
// The key script of a run that converts one program: its name and Enter,
// the type key, then "n" and Enter at the more-files question.

#include <string_view>

#include "tests/support/scripted_keys.h"

namespace korvat::tests {

void type_one_conversion(scripted_keys& keys, std::string_view name, std::string_view type);

// The same with Enter after the type key: it ends the failure report when
// one comes; when none does, it is an empty answer to the more-files
// question, which is then asked again.
void type_one_conversion_ending_a_report(scripted_keys& keys, std::string_view name, std::string_view type);

}  // namespace korvat::tests
