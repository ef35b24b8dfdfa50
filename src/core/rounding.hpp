#pragma once

namespace varnelle {

// Nearest integer, exact halves to the even neighbour (12.5 -> 12, 37.5 -> 38).
// Every whole-number percentage and the mock-exam minutes go through here.
long long round_half_even(double value);

// 100 * count / total, evaluated in double in that order, then rounded as above.
// total must be greater than 0.
int percent(long long count, long long total);

}  // namespace varnelle
