#include <gtest/gtest.h>

#include <string>

#include "core/json_file.hpp"
#include "fixtures.hpp"

namespace varnelle {
namespace {

std::string parse_error(const std::string& text) {
    try {
        parse_json_strict(text);
    } catch (const JsonError& error) {
        return error.what();
    }
    return "(parsed)";
}

std::string nested_arrays(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST(ParseJsonStrict, RefusesWithAOneLineReason) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF{}", "not valid JSON: begins with a byte-order mark"},
        {"{\"a\": \"caf\xC3\"}", "not valid UTF-8 (byte 0xC3 at offset 10)"},
        {"[\"\x80\"]", "not valid UTF-8 (byte 0x80 at offset 2)"},
        {"[\"\xC0\xAF\"]", "not valid UTF-8 (byte 0xC0 at offset 2)"},          // overlong "/"
        {"[\"\xED\xA0\x80\"]", "not valid UTF-8 (byte 0xED at offset 2)"},      // encoded surrogate
        {"[\"\xF4\x90\x80\x80\"]", "not valid UTF-8 (byte 0xF4 at offset 2)"},  // beyond U+10FFFF
        {"[\"\xE2\x82\"]", "not valid UTF-8 (byte 0xE2 at offset 2)"},          // cut short
        {std::string(21, ' ') + "\"\xC3(\"", "not valid UTF-8 (byte 0xC3 at offset 22)"},
        {"[\"\xC3\xA9\", \"0123456789abcdef\", \"\xF0\x9F\x98\"]", "not valid UTF-8 (byte 0xF0 at offset 28)"},
        {"{\n \"a\": tru\n}", "not valid JSON: syntax error at line 2, column 10 (invalid literal)"},
        {"", "not valid JSON: syntax error at line 1, column 1 (unexpected end of input; expected '[', '{', or a literal)"},
        {"{} x", "not valid JSON: syntax error at line 1, column 4 (invalid literal; expected end of input)"},
        {"{}\n{}", "not valid JSON: syntax error at line 2, column 1 (unexpected '{'; expected end of input)"},
        {"[\"\\ud800\"]",
         "not valid JSON: syntax error at line 1, column 9 (invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF)"},
        {"[\"\\udc00\"]",
         "not valid JSON: syntax error at line 1, column 8 (invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF)"},
        {"[\"a\nb\"]",
         "not valid JSON: syntax error at line 1, column 4 (invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n)"},
        {"[1e400]", "not valid JSON: number out of range at line 1, column 6"},
        {nested_arrays(MAX_JSON_DEPTH + 1), "not valid JSON: nested deeper than 256 levels"},
        {"{\"unused\": " + nested_arrays(100000) + "}", "not valid JSON: nested deeper than 256 levels"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << c.text.substr(0, 40);
}

TEST(ParseJsonStrict, KeepsIntegersBeyond64BitsAsTheirDigits) {
    const Json doc = parse_json_strict(
        R"({"big": 123456789012345678901234567890, "low": -9223372036854775809, "max": 18446744073709551615, "f": 1.5e3})");
    for (const char* key : {"big", "low"}) {
        ASSERT_TRUE(doc[key].is_binary()) << key;
        EXPECT_EQ(doc[key].get_binary().subtype(), BIG_INTEGER_SUBTYPE);
    }
    const auto& digits = doc["low"].get_binary();
    EXPECT_EQ(std::string(digits.begin(), digits.end()), "-9223372036854775809");
    EXPECT_TRUE(doc["max"].is_number_unsigned());
    EXPECT_TRUE(doc["f"].is_number_float());
}

TEST(ParseJsonStrict, AcceptsTheDeepestAllowedNestingAndSurroundingWhiteSpace) {
    EXPECT_NO_THROW(parse_json_strict(nested_arrays(MAX_JSON_DEPTH)));
    const Json doc = parse_json_strict(" \r\n\t{\"a\": [1, {\"b\": \"\\ud83d\\ude00\"}]} \n");
    EXPECT_EQ(doc["a"][1]["b"], "\xF0\x9F\x98\x80");
}

TEST(ReadFileBytes, ReturnsTheBytesOrSaysWhyNot) {
    test::TempDir dir;
    const std::string bytes("a\0b\r\n\xFF", 6);
    test::write_file(dir.path() / "f.bin", bytes);
    EXPECT_EQ(read_file_bytes(dir.path() / "f.bin"), bytes);
    test::write_file(dir.path() / "empty", "");
    EXPECT_EQ(read_file_bytes(dir.path() / "empty"), "");

    const auto error = [](const std::filesystem::path& path) {
        try {
            read_file_bytes(path);
        } catch (const JsonError& e) {
            return std::string(e.what());
        }
        return std::string("(read)");
    };
    EXPECT_EQ(error(dir.path() / "missing"), "cannot read: No such file or directory");
    EXPECT_EQ(error(dir.path()), "cannot read: Is a directory");
}

}  // namespace
}  // namespace varnelle
