// The name search's pattern translation against the engine itself: for any pattern and name the
// translated pattern matches under the engine's LIKE exactly when the user's pattern means it
// ("*" any run, "?" one character, everything else only itself, letters of A to Z in either case).
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "addressbook/ContactDb.h"

namespace {

// The characters of valid UTF-8 text; false for anything else (the boxes never give it).
bool Characters(const std::string& s, std::vector<std::string>& out) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either: a box
        // converted from UTF-16 never gives them.
        auto c1 = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (n == 2 && c < 0xC2) return false;
        if (n == 3 && ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))) return false;
        if (n == 4 && ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90) || c > 0xF4)) return false;
        if (c == 0) return false;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return true;
}

std::string Fold(const std::string& ch) {
    if (ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z') return std::string(1, static_cast<char>(ch[0] - 'A' + 'a'));
    return ch;
}

bool Means(const std::vector<std::string>& p, size_t i, const std::vector<std::string>& n, size_t j,
           std::vector<std::vector<signed char>>& memo) {
    signed char& m = memo[i][j];
    if (m >= 0) return m != 0;
    bool r;
    if (i == p.size())
        r = j == n.size();
    else if (p[i] == "*")
        r = Means(p, i + 1, n, j, memo) || (j < n.size() && Means(p, i, n, j + 1, memo));
    else if (p[i] == "?")
        r = j < n.size() && Means(p, i + 1, n, j + 1, memo);
    else
        r = j < n.size() && Fold(p[i]) == Fold(n[j]) && Means(p, i + 1, n, j + 1, memo);
    m = r ? 1 : 0;
    return r;
}

sqlite3* Engine() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        return d;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    size_t cut = in.find('\n');
    if (cut == std::string::npos) cut = in.size() / 2;
    std::string pattern = in.substr(0, cut), name = in.substr(std::min(in.size(), cut + 1));
    std::string like = addressbook::LikePattern(pattern);
    std::vector<std::string> p, n;
    if (!Characters(pattern, p) || !Characters(name, n) || p.size() > 64 || n.size() > 64) return 0;
    static sqlite3_stmt* s = [] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(Engine(), "SELECT ?1 LIKE ?2 ESCAPE '\\'", -1, &st, nullptr);
        return st;
    }();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, like.data(), static_cast<int>(like.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW) std::abort();  // the translation is always a valid pattern
    bool engine = sqlite3_column_int(s, 0) != 0;
    std::vector<std::vector<signed char>> memo(p.size() + 1, std::vector<signed char>(n.size() + 1, -1));
    if (engine != Means(p, 0, n, 0, memo)) std::abort();
    return 0;
}
