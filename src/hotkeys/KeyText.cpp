#include "hotkeys/KeyText.h"

namespace hotkeys {
namespace {

struct Named {
    int32_t code;
    const char* name;
};

// The keys whose name is not made from their number.
constexpr Named kNamed[] = {
    {106, "N *"},  {107, "N +"}, {109, "N -"},     {111, "N /"}, {187, "="},    {189, "-"},    {32, "空格"},
    {33, "PgUp"},  {34, "PgDn"}, {35, "End"},      {36, "Home"}, {37, "L Arr"}, {38, "U Arr"}, {39, "R Arr"},
    {40, "D Arr"}, {192, "~"},   {8, "BackSpace"}, {188, ","},   {190, "."},    {191, "/"},    {219, "["},
    {220, "\\"},   {221, "]"},   {222, "'"},       {186, ";"},
};

}  // namespace

std::string KeyText(int32_t keyCode) {
    if (keyCode >= 'A' && keyCode <= 'Z') return std::string(1, static_cast<char>(keyCode));
    if (keyCode >= '0' && keyCode <= '9') return std::string(1, static_cast<char>(keyCode));
    // Built a piece at a time: GCC 12 warns wrongly about a literal joined to a temporary string.
    std::string name;
    if (keyCode >= 96 && keyCode <= 105) {
        name = "N ";
        name += static_cast<char>('0' + (keyCode - 96));
        return name;
    }
    if (keyCode >= 112 && keyCode <= 123) {
        name = "F";
        name += std::to_string(keyCode - 111);
        return name;
    }
    for (const Named& n : kNamed)
        if (n.code == keyCode) return n.name;
    return kUnknownKey;
}

}  // namespace hotkeys
