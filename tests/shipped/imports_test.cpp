// The shipped programs load on the Windows XP generation: they say so in their header, and they
// import nothing the system libraries there lack (the allowed imports are kept in xp_imports.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "tests/shipped/PeImports.h"

namespace {

// A path of the build machine, as Wine's Z: drive shows it.
std::string HostPath(std::string path) {
    // Relative or empty paths pass through unchanged; e.g. "/build/x.exe" becomes
    // "Z:\build\x.exe".
    if (path.empty() || path[0] != '/') return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

// ASCII-only lowering that ignores the locale, so library names compare without regard to case.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

using Allowed = std::map<std::string, std::set<std::string>>;  // library (lower case) -> functions

// Blank lines and lines starting with '#' are skipped. A line needs at least two words, and any
// words after the second are ignored. Library names are lowered, while function names are kept as
// written. An unreadable file gives an empty map, which the test asserts against.
Allowed ReadAllowed(const std::string& path) {
    Allowed allowed;
    std::ifstream in(HostPath(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string library, function;
        if (words >> library >> function) allowed[Lower(library)].insert(function);
    }
    return allowed;
}

// An unreadable file gives an empty vector, which the test's emptiness assertion catches.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(HostPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each program is checked in turn; an ASSERT failure ends the whole test, not just the current
// program.
TEST(ShippedPrograms, LoadOnTheXpGeneration) {
    const Allowed allowed = ReadAllowed(ZENTRI_ALLOWED_IMPORTS);
    ASSERT_FALSE(allowed.empty()) << "no allowed imports read from " << ZENTRI_ALLOWED_IMPORTS;
    for (const char* name : {"Zentri.exe", "Linvora.exe", "Glimora.scr"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(ZENTRI_SHIPPED_DIR) + "/" + name;
        std::vector<uint8_t> bytes = ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << "cannot read " << path;
        std::string error;
        auto pe = shipped::ReadPe(bytes, error);
        ASSERT_TRUE(pe.has_value()) << error;
        EXPECT_FALSE(pe->wide) << "the shipped build is 32-bit";
        EXPECT_EQ(std::make_pair(pe->osMajor, pe->osMinor), std::make_pair(uint16_t{5}, uint16_t{1}));
        EXPECT_EQ(std::make_pair(pe->subsystemMajor, pe->subsystemMinor), std::make_pair(uint16_t{5}, uint16_t{1}));
        EXPECT_FALSE(pe->delayImports) << "delay-loaded imports are not checked";
        EXPECT_FALSE(pe->imports.empty());
        std::string unknown;
        for (const shipped::Import& i : pe->imports) {
            // Library matches ignore case, while function matches are exact, so ordinal imports
            // must appear in the list in their "#n" form.
            auto library = allowed.find(Lower(i.library));
            if (library == allowed.end() || !library->second.count(i.function))
                unknown += "\n  " + i.library + " " + i.function;
        }
        EXPECT_TRUE(unknown.empty()) << "imports that XP lacks or that nobody has checked against XP yet (add them to "
                                        "xp_imports.txt once XP is known to export them):"
                                     << unknown;
    }
}

}  // namespace
