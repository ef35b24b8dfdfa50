#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/json_file.hpp"
#include "fixtures.hpp"

namespace varnelle {
namespace {

const std::filesystem::path DATA = VARNELLE_TEST_DATA;

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(ProgressLayout, SampleDocumentsRoundTripByteForByte) {
    for (const char* name : {"progress_empty.json", "progress_sample.json"}) {
        const std::string text = test::read_file(DATA / name);
        ASSERT_FALSE(text.empty()) << name;
        const Json doc = parse_json_strict(text);
        EXPECT_EQ(write_progress_layout(doc, "\n"), text) << name;
        EXPECT_EQ(write_progress_layout(doc, "\r\n"), with_crlf(text)) << name;
    }
}

TEST(ProgressLayout, NestedAndEmptyContainers) {
    const Json doc = parse_json_strict(R"({"a": {}, "b": [], "c": [[], {}, [true, false, null]], "d": {"e": {"f": -7}}})");
    EXPECT_EQ(write_progress_layout(doc, "\n"),
              "{\n"
              " \"a\": {},\n"
              " \"b\": [],\n"
              " \"c\": [\n"
              "  [],\n"
              "  {},\n"
              "  [\n"
              "   true,\n"
              "   false,\n"
              "   null\n"
              "  ]\n"
              " ],\n"
              " \"d\": {\n"
              "  \"e\": {\n"
              "   \"f\": -7\n"
              "  }\n"
              " }\n"
              "}");
    EXPECT_EQ(write_progress_layout(Json::object(), "\n"), "{}");
}

TEST(ProgressLayout, EscapesEverythingOutsidePrintableAscii) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"plain ~ text / 'x'", R"("plain ~ text / 'x'")"},
        {"\"\\", R"("\"\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f", R"("\u007f")"},
        {"S\xC3\xA9" "curit\xC3\xA9", R"("S\u00e9curit\u00e9")"},
        {"\xE2\x82\xAC \xEF\xBF\xBF", R"("\u20ac \uffff")"},
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
        {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_progress_layout(Json(c.text), "\n"), c.written);
        EXPECT_EQ(parse_json_strict(c.written), Json(c.text)) << c.written;
        const Json keyed = {{c.text, 1}};
        EXPECT_EQ(write_progress_layout(keyed, "\n"), "{\n " + c.written + ": 1\n}");
    }
}

TEST(ProgressLayout, DoublesInShortestRoundTripForm) {
    struct Case {
        double value;
        const char* written;
    };
    const Case cases[] = {
        {3.0, "3.0"},
        {1718012345.6789012, "1718012345.6789012"},
        {1700000008.607988, "1700000008.607988"},  // a general-purpose dump adds a stray digit here
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.0001, "0.0001"},
        {-0.0001, "-0.0001"},
        {9.9999e-05, "9.9999e-05"},
        {1e-05, "1e-05"},
        {1.5e-07, "1.5e-07"},
        {5e-324, "5e-324"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_progress_layout(Json(c.value), "\n"), c.written) << c.written;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(parse_json_strict(c.written).get<double>(), c.value) << c.written;
        }
    }
}

TEST(ProgressLayout, TimestampsReadBackExactly) {
    // A sweep of plausible "last" values, each with a different fraction.
    for (double t = 1.6e9 + 0.000123; t < 1.9e9; t += 3187.77777731) {
        const std::string written = write_progress_layout(Json(t), "\n");
        ASSERT_EQ(parse_json_strict(written).get<double>(), t) << written;
        ASSERT_NE(written.find('.'), std::string::npos) << written;
    }
}

TEST(ProgressLayout, IntegersPlainAndBigIntegersVerbatim) {
    const std::string text = "{\n"
                             " \"min\": -9223372036854775808,\n"
                             " \"max\": 18446744073709551615,\n"
                             " \"big\": 123456789012345678901234567890,\n"
                             " \"neg\": -99999999999999999999999\n"
                             "}";
    EXPECT_EQ(write_progress_layout(parse_json_strict(text), "\n"), text);
}

TEST(ProgressLayout, OtherBinaryDataIsAProgrammingError) {
    const Json doc = {{"x", Json::binary({1, 2, 3}, 7)}};
    EXPECT_THROW(write_progress_layout(doc, "\n"), std::logic_error);
    EXPECT_THROW(write_progress_layout(Json::binary({1, 2, 3}), "\n"), std::logic_error);
}

TEST(ProgressLayout, PlatformLineSeparator) {
#ifdef _WIN32
    EXPECT_EQ(platform_eol(), "\r\n");
#else
    EXPECT_EQ(platform_eol(), "\n");
#endif
}

}  // namespace
}  // namespace varnelle
