#pragma once
// Text fields (DefineEditText): the stored field read, and its initial text laid out into glyphs
// of the movie's fonts (or of a system font) with the field's box, as a Text the drawing knows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "movie/SwfModel.h"
#include "movie/SwfReader.h"

namespace movie {

// System fonts for fields that use no embedded font; the player's platform gives them.
class DeviceFonts {
public:
    virtual ~DeviceFonts() = default;
    // The font `name` (empty for the default one) with a glyph, a code and an advance for each of
    // `chars`, or null when there is none.
    virtual std::shared_ptr<const Font> Get(const std::string& name, bool bold, bool italic,
                                            const std::u32string& chars) = 0;
};

// Fills the font's glyph-by-character map from its code table (the first glyph of a code wins).
void IndexGlyphs(Font* font);

// The movie's fonts by name, one of each style (the first defined), for HTML font faces.
class FontNames {
public:
    void Add(const std::shared_ptr<const Font>& font);
    // The font `name` (any case) in the style asked, else in any style; null when none.
    std::shared_ptr<const Font> Find(const std::string& name, bool bold, bool italic) const;

private:
    struct Styles {
        std::shared_ptr<const Font> byStyle[4];  // bold + 2 * italic
        std::shared_ptr<const Font> any;
    };
    std::unordered_map<std::string, Styles> byName_;
};

// The field after its character id; false when the tag is cut short.
bool ReadEditText(SwfReader& r, EditText* out);

// The field's initial text laid out with the fonts among `characters` (DefineFont2/3 by id) and
// `names` (for HTML font faces), at most `maxGlyphs` glyphs.
std::shared_ptr<Text> LayOutEditText(const EditText& field, const std::map<uint16_t, Character>& characters,
                                     const FontNames& names, DeviceFonts* deviceFonts, size_t maxGlyphs);

}  // namespace movie
