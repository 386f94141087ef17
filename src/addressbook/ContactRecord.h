#pragma once
// The contact row: 44 text fields in the order the editor maps them, and the rule for storing
// what the boxes hold.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace addressbook {

inline constexpr std::size_t kFieldCount = 44;

// Column names of table "adddata", spelled as in the stored file. Element 0 is the number, 1 to 39
// the text boxes txt(1) to txt(39) in this order except the four lists, which are 16 to 19.
inline constexpr std::array<std::string_view, kFieldCount> kFields = {
    "number",   "name",  "ctp",      "pcp",      "prvp", "cityp", "strtp", "telp",  "faxp",  "mob",     "btd1",
    "nkn",      "fav",   "lianjiep", "mailp",    "remp", "sex",   "sx",    "star",  "sort",  "company", "ctb",
    "pcb",      "prvb",  "cityb",    "strtb",    "dudy", "depm",  "offc",  "telb",  "faxb",  "bp",      "ip",
    "lianjieb", "mailb", "remb",     "wifename", "job",  "pcf",   "strtf", "telfa", "telfb", "remf",    "fam"};

// Field and column names compare without regard to ASCII case.
bool SameFieldName(std::string_view a, std::string_view b);

// Position of a field by name (names compared without regard to ASCII case); nullopt when unknown.
std::optional<std::size_t> FieldIndex(std::string_view name);

// Fields 16 to 19 (sex, zodiac animal, star sign, category) come from editable lists.
inline constexpr std::size_t kFirstListField = 16;
inline constexpr std::size_t kLastListField = 19;
bool IsListField(std::size_t field);

// Leading and trailing U+0020 removed; tabs, line breaks and other white space stay.
std::string TrimBlanks(std::string_view text);
// What a control's text is stored as: the number and the boxes trimmed of blanks, a list's text as
// it shows. Never a null: an empty control stores empty text.
std::string StoredText(std::size_t field, std::string_view shown);

}  // namespace addressbook
