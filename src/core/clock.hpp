#pragma once

#include <ctime>
#include <string>

namespace varnelle {

// The wall clock, behind an interface so tests can set and move the time.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch, with fraction.
    virtual double now() = 0;
    // Local broken-down time of now().
    virtual std::tm local_now() = 0;
};

// The real clock of the process.
Clock& system_clock();

// strftime with a std::string result.
std::string format_time(const std::tm& t, const char* format);

}  // namespace varnelle
