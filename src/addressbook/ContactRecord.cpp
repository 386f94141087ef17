/*
 * Holds the field-name lookup and the rule for storing text. FieldIndex scans kFields, comparing
 * names without regard to ASCII case. StoredText keeps a list field's text as shown and trims
 * blanks from every other field.
 */
#include "addressbook/ContactRecord.h"

namespace addressbook {
namespace {

// Only A to Z change, so UTF-8 bytes and all other characters pass through as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::optional<std::size_t> FieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (SameFieldName(kFields[i], name)) return i;
    return std::nullopt;
}

std::string TrimBlanks(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    // Empty or all-blank text gives empty text; "  ab " gives b=2 and e=3, so the result is "ab".
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

bool IsListField(std::size_t field) { return field >= kFirstListField && field <= kLastListField; }

std::string StoredText(std::size_t field, std::string_view shown) {
    return IsListField(field) ? std::string(shown) : TrimBlanks(shown);
}

}  // namespace addressbook
