#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "core/json_file.hpp"
#include "core/utf8.hpp"

namespace varnelle {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX_DIGITS[(unit >> shift) & 0xFu];
}

void append_code_point(std::string& out, char32_t cp) {
    switch (cp) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    if (cp >= 0x20 && cp < 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp > 0xFFFF) {
        const char32_t offset = cp - 0x10000;
        append_u_escape(out, 0xD800u + static_cast<unsigned>(offset >> 10));
        append_u_escape(out, 0xDC00u + static_cast<unsigned>(offset & 0x3FFu));
    } else {
        append_u_escape(out, static_cast<unsigned>(cp));
    }
}

bool needs_escape(unsigned char c) { return c < 0x20 || c >= 0x7F || c == '"' || c == '\\'; }

void append_string(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t plain_start = i;
        while (i < text.size() && !needs_escape(static_cast<unsigned char>(text[i]))) ++i;
        out.append(text.data() + plain_start, i - plain_start);
        if (i == text.size()) break;
        // Text that came from a file is valid UTF-8; a stray byte from elsewhere must not stop a save.
        const Utf8Char c = decode_utf8_at(text, i).value_or(Utf8Char{0xFFFD, 1});
        append_code_point(out, c.code_point);
        i += c.length;
    }
    out += '"';
}

template <typename Number>
void append_chars(std::string& out, Number value, auto... format) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    out.append(buffer, result.ptr);
}

// Shortest digits that read back to the same double: positional with a decimal point from
// 1e-4 up to 1e16, exponent form ("1e+16", "1.5e-07") outside it.
void append_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16)) {
        append_chars(out, value, std::chars_format::scientific);
        return;
    }
    const std::size_t start = out.size();
    append_chars(out, value, std::chars_format::fixed);
    if (out.find('.', start) == std::string::npos) out += ".0";
}

class LayoutWriter {
public:
    explicit LayoutWriter(std::string_view eol) : eol_(eol) {}

    void value(const Json& v, int level) {
        switch (v.type()) {
        case Json::value_t::object: object(v, level); break;
        case Json::value_t::array: array(v, level); break;
        case Json::value_t::string: append_string(out_, v.get_ref<const Json::string_t&>()); break;
        case Json::value_t::boolean: out_ += v.get_ref<const Json::boolean_t&>() ? "true" : "false"; break;
        case Json::value_t::number_integer: append_chars(out_, v.get_ref<const Json::number_integer_t&>()); break;
        case Json::value_t::number_unsigned: append_chars(out_, v.get_ref<const Json::number_unsigned_t&>()); break;
        case Json::value_t::number_float: append_double(out_, v.get_ref<const Json::number_float_t&>()); break;
        case Json::value_t::binary: big_integer(v.get_binary()); break;
        case Json::value_t::null:
        case Json::value_t::discarded: out_ += "null"; break;
        }
    }

    std::string take() { return std::move(out_); }

private:
    void object(const Json& v, int level) {
        if (v.empty()) {
            out_ += "{}";
            return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, member] : v.get_ref<const Json::object_t&>()) {
            next_line(first, level + 1);
            append_string(out_, key);
            out_ += ": ";
            value(member, level + 1);
        }
        close_line(level, '}');
    }
    void array(const Json& v, int level) {
        if (v.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        bool first = true;
        for (const Json& element : v.get_ref<const Json::array_t&>()) {
            next_line(first, level + 1);
            value(element, level + 1);
        }
        close_line(level, ']');
    }
    void big_integer(const Json::binary_t& literal) {
        if (!literal.has_subtype() || literal.subtype() != BIG_INTEGER_SUBTYPE)
            throw std::logic_error("a progress document holds binary data, which no JSON text can give");
        out_.append(literal.begin(), literal.end());
    }
    void next_line(bool& first, int level) {
        if (!first) out_ += ',';
        first = false;
        out_ += eol_;
        out_.append(static_cast<std::size_t>(level), ' ');
    }
    void close_line(int level, char bracket) {
        out_ += eol_;
        out_.append(static_cast<std::size_t>(level), ' ');
        out_ += bracket;
    }

    std::string_view eol_;
    std::string out_;
};

}  // namespace

std::string write_progress_layout(const Json& doc, std::string_view eol) {
    LayoutWriter writer(eol);
    writer.value(doc, 0);
    return writer.take();
}

}  // namespace varnelle
