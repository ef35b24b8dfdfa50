#pragma once

#include <string>

namespace varnelle {

// "1 answer", "12 answers": n with the word that goes with it.
std::string count_of(long long n, const char* one, const char* many);

}  // namespace varnelle
