/*
 * Parses a PE image held in memory into PeFacts: it checks the MZ and PE signatures, reads the
 * optional header's version fields and data directories, copies the section table, then walks the
 * import descriptors and their name entries. Bytes wraps the vector with bounds-checked
 * little-endian reads that give 0 (or nullopt for names) past the end. FileOffset turns each RVA
 * into a file offset through the copied sections. Any failure sets `error` and returns nullopt. An
 * image with no import directory entry returns its header facts with an empty import list.
 */
#include "tests/shipped/PeImports.h"

namespace shipped {
namespace {

class Bytes {
public:
    explicit Bytes(const std::vector<uint8_t>& b) : b_(b) {}
    // Written as n <= size - at, after at <= size, so that at + n can never wrap around; at ==
    // size with n == 0 counts as in range.
    bool Has(uint64_t at, uint64_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    // Little-endian. A read past the end gives 0 rather than failing, so callers check Has first
    // wherever a 0 would be ambiguous.
    uint16_t U16(uint64_t at) const { return Has(at, 2) ? static_cast<uint16_t>(b_[at] | b_[at + 1] << 8) : 0; }
    uint32_t U32(uint64_t at) const {
        return Has(at, 4) ? static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16 : 0;
    }
    uint64_t U64(uint64_t at) const {
        // Each half is bounds-checked on its own, so a value that straddles the end keeps its low
        // half and gets 0 for the high one.
        return static_cast<uint64_t>(U32(at)) | static_cast<uint64_t>(U32(at + 4)) << 32;
    }
    // A NUL-ended name; nullopt when the file ends first.
    std::optional<std::string> Name(uint64_t at) const {
        std::string s;
        for (; at < b_.size(); ++at) {
            if (b_[at] == 0) return s;
            s.push_back(static_cast<char>(b_[at]));
        }
        return std::nullopt;
    }

private:
    const std::vector<uint8_t>& b_;
};

struct Section {
    uint32_t rva, size, fileOffset, fileSize;
};

std::optional<uint64_t> FileOffset(const std::vector<Section>& sections, uint32_t rva) {
    for (const Section& s : sections) {
        // Only RVAs that land inside the section's raw bytes map. E.g. rva 0x1000, fileOffset
        // 0x400, fileSize 0x200: RVA 0x1010 gives 0x410, while RVA 0x1200 gives nullopt even if
        // the virtual size is larger.
        uint32_t span = s.size > s.fileSize ? s.size : s.fileSize;
        if (rva >= s.rva && rva - s.rva < span && rva - s.rva < s.fileSize)
            return uint64_t{s.fileOffset} + (rva - s.rva);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PeFacts> ReadPe(const std::vector<uint8_t>& file, std::string& error) {
    Bytes b(file);
    if (!b.Has(0, 64) || b.U16(0) != 0x5A4D) {
        error = "no MZ header";
        return std::nullopt;
    }
    const uint64_t pe = b.U32(0x3C);
    if (!b.Has(pe, 24) || b.U32(pe) != 0x00004550) {
        error = "no PE signature";
        return std::nullopt;
    }
    const uint16_t sectionCount = b.U16(pe + 6);
    const uint16_t optionalSize = b.U16(pe + 20);
    const uint64_t opt = pe + 24;
    PeFacts facts;
    const uint16_t magic = b.U16(opt);
    if (magic != 0x10B && magic != 0x20B) {
        error = "unknown optional header";
        return std::nullopt;
    }
    facts.wide = magic == 0x20B;
    facts.osMajor = b.U16(opt + 40);
    facts.osMinor = b.U16(opt + 42);
    facts.subsystemMajor = b.U16(opt + 48);
    facts.subsystemMinor = b.U16(opt + 50);
    // Data directories start 96 bytes into a PE32 optional header and 112 into a PE32+ one; their
    // count is the 4 bytes just before them.
    const uint64_t directories = opt + (facts.wide ? 112 : 96);
    const uint32_t directoryCount = b.U32(directories - 4);
    // The fields read above come back as 0 when out of range, and this check is what rejects a
    // truncated header. Fewer than 2 directories means there is no import entry, which is index 1.
    if (!b.Has(opt, optionalSize) || directoryCount < 2) {
        error = "short optional header";
        return std::nullopt;
    }
    const uint32_t importRva = b.U32(directories + 8);
    // Directory 13 is the delay-import table; only whether it is present is recorded.
    facts.delayImports = directoryCount > 13 && b.U32(directories + 13 * 8) != 0;

    std::vector<Section> sections;
    // The section table follows the optional header at the size that header declares, not at a
    // size implied by the magic.
    const uint64_t table = opt + optionalSize;
    if (!b.Has(table, uint64_t{sectionCount} * 40)) {
        error = "section table outside the file";
        return std::nullopt;
    }
    for (uint16_t i = 0; i < sectionCount; ++i) {
        uint64_t s = table + uint64_t{i} * 40;
        // Section header fields: virtual size at 8, RVA at 12, raw size at 16, raw offset at 20.
        sections.push_back({b.U32(s + 12), b.U32(s + 8), b.U32(s + 20), b.U32(s + 16)});
    }
    if (importRva == 0) return facts;

    auto at = FileOffset(sections, importRva);
    if (!at) {
        error = "import table outside the file";
        return std::nullopt;
    }
    const unsigned thunkSize = facts.wide ? 8 : 4;
    const uint64_t ordinalFlag = facts.wide ? uint64_t{1} << 63 : uint64_t{1} << 31;
    // Descriptors are 20 bytes each, and the list ends with one whose lookup, name and thunk RVAs
    // are all zero.
    for (uint64_t d = *at;; d += 20) {
        if (!b.Has(d, 20)) {
            error = "import table runs off the file";
            return std::nullopt;
        }
        uint32_t lookup = b.U32(d), nameRva = b.U32(d + 12), thunks = b.U32(d + 16);
        if (lookup == 0 && nameRva == 0 && thunks == 0) break;
        auto nameAt = FileOffset(sections, nameRva);
        std::optional<std::string> library = nameAt ? b.Name(*nameAt) : std::nullopt;
        // Names come from the lookup table when its RVA is set, otherwise from the thunk table.
        auto entry = FileOffset(sections, lookup ? lookup : thunks);
        if (!library || !entry) {
            error = "import entry outside the file";
            return std::nullopt;
        }
        for (uint64_t t = *entry;; t += thunkSize) {
            if (!b.Has(t, thunkSize)) {
                error = "import names run off the file";
                return std::nullopt;
            }
            uint64_t v = facts.wide ? b.U64(t) : b.U32(t);
            if (v == 0) break;
            // A set top bit means import by ordinal. E.g. the PE32 entry 0x80000010 gives "#16",
            // taken from the low 16 bits.
            if (v & ordinalFlag) {
                facts.imports.push_back({*library, "#" + std::to_string(v & 0xFFFF)});
                continue;
            }
            auto hint = FileOffset(sections, static_cast<uint32_t>(v));
            // A hint/name entry starts with a 2-byte hint, so the name begins 2 bytes in.
            std::optional<std::string> function = hint ? b.Name(*hint + 2) : std::nullopt;
            if (!function) {
                error = "import name outside the file";
                return std::nullopt;
            }
            facts.imports.push_back({*library, *function});
        }
    }
    return facts;
}

}  // namespace shipped
