/*
 * Turns palette and sprite sources into coloured pictures. Resolver indexes both lists by name,
 * then resolves palettes and sprites on demand: asking for one first resolves what it extends or
 * copies, and a Pending, Busy, Done state stores finished results and exposes circles. Until the
 * last step a frame stays rows of characters with a pointer to its palette, which is what lets a
 * recolour swap characters or change the palette. Pictures then looks up the colours and checks
 * that the output names are unique. The first fault throws and ends the run.
 */
#include "tools/artc/ArtBook.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "tools/artc/ArtError.h"

namespace artc {

namespace {

std::string Where(const SourcePlace& p) { return p.file + ":" + std::to_string(p.line); }

// Makes a character readable in a message. Control bytes, 127 and bytes beyond ASCII are shown in
// hex, and the cast to unsigned char keeps a negative char from printing as a sign-extended
// FFFFFFC3 instead of C3.
std::string Quoted(char c) {
    if (c > ' ' && c < 127) return std::string("'") + c + "'";
    if (c == ' ') return "' ' (a space)";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
    return std::string("byte ") + hex;
}

// to_chars gives the shortest text that reads back as the same float, so 8.5 prints as "8.5" and
// not "8.500000".
std::string Number(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A palette as two tables indexed by byte. Presence is kept apart from colour, so that an entry
// whose colour equals the default still counts as listed; Of gives that default for an unlisted
// character, so callers check Has first. The casts matter because char may be signed and would
// index below zero.
struct Colours {
    std::array<bool, 256> has{};
    std::array<Rgba, 256> colour{};
    bool Has(char c) const { return has[static_cast<unsigned char>(c)]; }
    Rgba Of(char c) const { return colour[static_cast<unsigned char>(c)]; }
};

// One picture before it is coloured: its rows, the palette it reads through, its pivot and scale.
struct Frame {
    std::vector<std::string> rows;
    // Points into Resolver's colours_, so a Frame must not outlive its Resolver.
    const Colours* colours = nullptr;
    std::string paletteName;
    Pivot pivot;
    float pixelsPerUnit = 16;
    // The width is that of the first row, and Pictures reads the other rows to the same width, so
    // none may be shorter.
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

// framed decides the output names: when set, pictures are called name_0, name_1 and so on, even if
// there is just one frame.
struct Resolved {
    bool framed = false;
    std::vector<Frame> frames;
};

// A pivot is a point on the pixel edges, so both borders count as inside: x = 16 is accepted for a
// sprite 16 wide. A NaN fails the comparisons and is refused.
bool Inside(Pivot p, int width, int height) { return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height; }

void CheckPivot(const SourcePlace& place, const std::string& name, Pivot p, int width, int height) {
    if (!Inside(p, width, height))
        throw ArtError(place.file, place.line,
                       "pivot " + Number(p.x) + " " + Number(p.y) + " lies outside sprite '" + name + "' (" +
                           std::to_string(width) + " x " + std::to_string(height) + ")");
}

// Lives for one resolution and keeps references to the book's lists, which must stay unchanged
// meanwhile. After a throw, entries may be left Busy, so a failed Resolver cannot be run again.
class Resolver {
public:
    Resolver(const std::vector<PaletteSource>& palettes, const std::vector<SpriteSource>& sprites)
        : palettes_(palettes), sprites_(sprites) {
        Index(palettes_, "palette", paletteIndex_);
        Index(sprites_, "sprite", spriteIndex_);
        state_.assign(sprites_.size(), State::Pending);
        // The result tables get their full size here and do not grow later. Palette and Sprite
        // hand out references into them, and frames keep pointers, which a reallocation would
        // break.
        resolved_.resize(sprites_.size());
        paletteState_.assign(palettes_.size(), State::Pending);
        colours_.resize(palettes_.size());
    }

    std::vector<ArtSprite> Run() {
        // Palettes are resolved even if no sprite uses them, so a fault in an unused one is still
        // reported, and ahead of any fault in a sprite's grid.
        for (const PaletteSource& p : palettes_) Palette(p.name, p.place);
        for (std::size_t i = 0; i < sprites_.size(); ++i) Sprite(i);
        return Pictures();
    }

private:
    enum class State { Pending, Busy, Done };

    // Names to their place in the list; the second of a name is a fault.
    template <class T>
    static void Index(const std::vector<T>& list, const char* what, std::map<std::string, std::size_t>& index) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto [it, added] = index.emplace(list[i].name, i);
            if (!added)
                throw ArtError(list[i].place.file, list[i].place.line,
                               std::string("repeated ") + what + " name '" + list[i].name + "' (first at " +
                                   Where(list[it->second].place) + ")");
        }
    }

    // Resolves a palette once and returns the stored table. askedAt is the place blamed when the
    // name is unknown: the sprite's palette line or the palette that extends it.
    const Colours& Palette(const std::string& name, const SourcePlace& askedAt) {
        const auto it = paletteIndex_.find(name);
        if (it == paletteIndex_.end()) throw ArtError(askedAt.file, askedAt.line, "unknown palette '" + name + "'");
        const std::size_t i = it->second;
        if (paletteState_[i] == State::Done) return colours_[i];
        const PaletteSource& p = palettes_[i];
        if (paletteState_[i] == State::Busy)
            throw ArtError(p.place.file, p.place.line, "palette '" + p.name + "' extends itself");
        // Marked before the base is followed. If A extends B and B extends A, the second request
        // for A finds it Busy and throws instead of recursing without end.
        paletteState_[i] = State::Busy;
        Colours c;
        // The base is copied first and the palette's own entries are laid over it, so they replace
        // inherited colours with the same key. Among repeated keys the last entry wins.
        if (!p.base.empty()) c = Palette(p.base, p.place);
        for (const PaletteEntry& e : p.entries) {
            c.has[static_cast<unsigned char>(e.key)] = true;
            c.colour[static_cast<unsigned char>(e.key)] = e.colour;
        }
        colours_[i] = c;
        paletteState_[i] = State::Done;
        return colours_[i];
    }

    // Resolves a sprite, and through Recolour its base, whatever their order in the list. Busy
    // catches circles as in Palette.
    const Resolved& Sprite(std::size_t i) {
        if (state_[i] == State::Done) return resolved_[i];
        const SpriteSource& s = sprites_[i];
        if (state_[i] == State::Busy)
            throw ArtError(s.place.file, s.place.line, "recolour cycle: '" + s.name + "' is built from itself");
        state_[i] = State::Busy;
        resolved_[i] = s.isRecolor() ? Recolour(s) : Drawn(s);
        state_[i] = State::Done;
        return resolved_[i];
    }

    Resolved Drawn(const SpriteSource& s) {
        // An unknown palette is reported at the line that chose it, not at the sprite's first
        // line.
        const Colours& colours = Palette(s.palette, {s.place.file, s.paletteLine});
        Resolved r;
        r.framed = s.frames > 0;
        for (const Grid& grid : s.grids) {
            Frame f;
            f.colours = &colours;
            f.paletteName = s.palette;
            f.pixelsPerUnit = s.pixelsPerUnit;
            for (const GridRow& row : grid) {
                for (std::size_t c = 0; c < row.text.size(); ++c) {
                    // Characters are checked here, where the row's line and column are still
                    // known; for a row starting at column 5, index 2 is reported as column 7.
                    if (!colours.Has(row.text[c]))
                        throw ArtError(s.place.file, row.line,
                                       "unknown palette character " + Quoted(row.text[c]) + " at column " +
                                           std::to_string(row.column + static_cast<int>(c)) + " (palette '" +
                                           s.palette + "')");
                }
                f.rows.push_back(row.text);
            }
            // Without a pivot of its own the sprite turns on its centre: 16 x 24 gives 8, 12. This
            // is worked out per frame, after its rows are in.
            f.pivot = s.pivot ? *s.pivot : Pivot{f.width() * 0.5f, f.height() * 0.5f};
            CheckPivot(s.place, s.name, f.pivot, f.width(), f.height());
            r.frames.push_back(std::move(f));
        }
        return r;
    }

    // The base of a recolour: a whole sprite (all its frames), or one frame of a framed one.
    Resolved Base(const SpriteSource& s) {
        // A full name goes before a frame name: if a sprite is itself called hero_2, it is the
        // base, even when hero has a third frame.
        if (const auto it = spriteIndex_.find(s.base); it != spriteIndex_.end()) return Sprite(it->second);
        // Cut at the last underscore, so that "big_hero_2" means frame 2 of "big_hero".
        const std::size_t cut = s.base.rfind('_');
        if (cut != std::string::npos && cut + 1 < s.base.size()) {
            int frame = -1;
            const char* first = s.base.data() + cut + 1;
            const char* last = s.base.data() + s.base.size();
            const auto [end, ec] = std::from_chars(first, last, frame);
            const auto it = spriteIndex_.find(s.base.substr(0, cut));
            if (ec == std::errc() && end == last && it != spriteIndex_.end() && sprites_[it->second].frames > 0) {
                const Resolved& whole = Sprite(it->second);
                // Converting the number back to text accepts one spelling per frame: "hero_2"
                // passes, "hero_02" and "hero_-0" do not and end in the unknown base error.
                if (frame >= 0 && frame < static_cast<int>(whole.frames.size()) &&
                    std::to_string(frame) == std::string(first, last)) {
                    // framed stays false, so a recolour of a single frame is a plain sprite under
                    // its own name.
                    Resolved one;
                    one.frames.push_back(whole.frames[static_cast<std::size_t>(frame)]);
                    return one;
                }
            }
        }
        throw ArtError(s.place.file, s.place.line, "unknown base sprite '" + s.base + "' for recolour '" + s.name + "'");
    }

    // Works on a copy of the base, already recoloured if that is a recolour too, so swaps build on
    // one another along the chain. A stated frame count must match the base; without one, the
    // base's frames are taken over as they are.
    Resolved Recolour(const SpriteSource& s) {
        Resolved r = Base(s);
        if (s.frames > 0 && (!r.framed || static_cast<int>(r.frames.size()) != s.frames))
            throw ArtError(s.place.file, s.place.line,
                           "recolour '" + s.name + "' says frames " + std::to_string(s.frames) + " but base '" +
                               s.base + "' has " + (r.framed ? std::to_string(r.frames.size()) : "no") + " frames");
        std::array<char, 256> swap;
        // Starts with each byte mapped to itself, then overrides the listed ones. A pixel is
        // looked up once, so swapping a with b and b with a turns "ab" into "ba" rather than
        // mapping a character twice.
        for (int c = 0; c < 256; ++c) swap[static_cast<std::size_t>(c)] = static_cast<char>(c);
        for (const auto& [from, to] : s.map) swap[static_cast<unsigned char>(from)] = to;
        const Colours* palette = s.recolorPalette.empty() ? nullptr : &Palette(s.recolorPalette, s.place);
        for (std::size_t n = 0; n < r.frames.size(); ++n) {
            Frame& f = r.frames[n];
            if (palette) {
                f.colours = palette;
                f.paletteName = s.recolorPalette;
            }
            for (std::size_t y = 0; y < f.rows.size(); ++y) {
                for (std::size_t x = 0; x < f.rows[y].size(); ++x) {
                    const char was = f.rows[y][x];
                    const char now = swap[static_cast<unsigned char>(was)];
                    // Unmapped characters are checked as well, since a new palette may lack one
                    // that the base's palette had. Rows and columns are counted from 1 in the
                    // message, frames from 0 as in their names.
                    if (!f.colours->Has(now))
                        throw ArtError(s.place.file, s.place.line,
                                       "character " + Quoted(now) + (now != was ? " (mapped from " + Quoted(was) + ")" : "") +
                                           " at row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1) +
                                           " of '" + s.base + "'" + (r.frames.size() > 1 ? " frame " + std::to_string(n) : "") +
                                           " is not in palette '" + f.paletteName + "'");
                    f.rows[y][x] = now;
                }
            }
            // The base's pivot is kept unless the recolour gives one, which then applies to its
            // whole set of frames.
            if (s.pivot) f.pivot = *s.pivot;
            CheckPivot(s.place, s.name, f.pivot, f.width(), f.height());
        }
        return r;
    }

    std::vector<ArtSprite> Pictures() const {
        std::vector<ArtSprite> out;
        std::unordered_map<std::string, SourcePlace> taken;
        // Records a name with its first place, so that a clash can point to both. A framed hero
        // with two frames takes hero, hero_0 and hero_1, and a separate sprite called hero_1 is
        // then refused.
        auto take = [&](const std::string& name, const SourcePlace& place) {
            const auto [it, added] = taken.emplace(name, place);
            if (!added)
                throw ArtError(place.file, place.line,
                               "repeated sprite name '" + name + "' (first at " + Where(it->second) + ")");
        };
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            const SpriteSource& s = sprites_[i];
            const Resolved& r = resolved_[i];
            // A framed sprite's own name is taken too, so that a recolour of it means one thing.
            take(s.name, s.place);
            for (std::size_t n = 0; n < r.frames.size(); ++n) {
                const Frame& f = r.frames[n];
                ArtSprite a;
                a.name = r.framed ? s.name + "_" + std::to_string(n) : s.name;
                if (r.framed) take(a.name, s.place);
                // Atlas and place come from the sprite itself, pivot and scale from the frame; a
                // recolour can thus go to another atlas than its base.
                a.atlas = s.atlas;
                a.pivot = f.pivot;
                a.pixelsPerUnit = f.pixelsPerUnit;
                a.place = s.place;
                a.image = ArtImage(f.width(), f.height());
                // Grid row 0 becomes image row 0, while the pivot keeps counting from the bottom.
                // Has was checked for these characters in Drawn or Recolour, so Of finds a listed
                // colour.
                for (int y = 0; y < f.height(); ++y)
                    for (int x = 0; x < f.width(); ++x)
                        a.image.at(x, y) = f.colours->Of(f.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
                out.push_back(std::move(a));
            }
        }
        return out;
    }

    const std::vector<PaletteSource>& palettes_;
    const std::vector<SpriteSource>& sprites_;
    std::map<std::string, std::size_t> paletteIndex_;
    std::map<std::string, std::size_t> spriteIndex_;
    std::vector<State> paletteState_;
    std::vector<Colours> colours_;
    std::vector<State> state_;
    std::vector<Resolved> resolved_;
};

}  // namespace

// The Resolver is a temporary. That works because the pictures hold colours, not pointers into its
// palettes.
std::vector<ArtSprite> ArtBook::Resolve() const { return Resolver(palettes_, sprites_).Run(); }

}  // namespace artc
