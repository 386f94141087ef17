#pragma once
// Reads what a Windows program file imports, from its bytes alone: no loader, no window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shipped {

struct Import {
    std::string library;   // as the file names it
    std::string function;  // "#<n>" for an import by ordinal
};

struct PeFacts {
    bool wide = false;  // PE32+ (64-bit)
    uint16_t osMajor = 0, osMinor = 0;
    uint16_t subsystemMajor = 0, subsystemMinor = 0;
    std::vector<Import> imports;
    bool delayImports = false;  // a delay-load table is there (its names are not read)
};

// nullopt (and why, in `error`) when the bytes are no PE file or its tables point outside it.
std::optional<PeFacts> ReadPe(const std::vector<uint8_t>& file, std::string& error);

}  // namespace shipped
