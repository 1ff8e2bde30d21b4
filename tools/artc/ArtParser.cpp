/*
 * Turns the text of one source into palettes and sprites, line by line, with a small state
 * machine. Run cuts the text into lines and Line hands each to the reader for the current mode:
 * directives at the top level, entries inside a palette, rows inside a sprite's grid. A header
 * opens a block and sets the mode; 'end' moves the finished block into the book and returns to the
 * top level. The atlas, palette and ppu directives stay in force for the sprites after them, so
 * they have to come first. The first fault throws, and blocks already added stay in the book.
 */
#include "tools/artc/ArtParser.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include "tools/artc/ArtError.h"

namespace artc {

namespace {

// Counting '\r' as space lets files with CRLF line ends through: Run cuts at '\n' only, and the
// '\r' left at the end of a line is trimmed away.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment: everything from the first ';'.
std::string_view Code(std::string_view line) {
    const std::size_t semi = line.find(';');
    return semi == std::string_view::npos ? line : line.substr(0, semi);
}

// The words are views into s, so they are valid only as long as the source text is. Runs of spaces
// give no empty words, and a blank string gives no words at all.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Used inside an open block to recognise a directive, which means that the block's 'end' was
// forgotten. 'end' is not listed because both block readers test for it before they call this.
bool IsKeyword(std::string_view w) {
    return w == "palette" || w == "atlas" || w == "use" || w == "ppu" || w == "sprite" || w == "recolor";
}

// The name becomes part of the output file names, so path separators, dots and spaces are refused.
// Explicit ranges keep the test independent of the locale.
bool IsAtlasName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Returns -1 for anything that is not a hex digit; Colour relies on that to reject the word.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Made for one file and run once, so nothing set by a directive carries over to the next file. It
// holds a view of the text and references to the file name and the book, which must all outlive
// it.
class Parser {
public:
    Parser(std::string_view text, const std::string& file, ArtBook& book) : text_(text), file_(file), book_(book) {
        // A UTF-8 byte order mark is not part of the first line.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    }

    void Run() {
        std::size_t pos = 0;
        // The position may equal the size, which happens after a final newline: "a\n" gives the
        // line "a", then an empty rest that ends the loop without being counted. Blank lines in
        // the middle do end in a newline, so they are counted and line numbers stay right.
        while (pos <= text_.size()) {
            const std::size_t nl = text_.find('\n', pos);
            const std::string_view line =
                text_.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            // The end of a last line is not the start of another.
            if (nl == std::string_view::npos && line.empty()) break;
            ++lineNo_;
            Line(line);
            if (nl == std::string_view::npos) break;
            pos = nl + 1;
        }
        // The text ran out inside a block. The error points at the block's header, since the last
        // line says nothing about which block was left open.
        if (mode_ == Mode::Palette)
            Fail(palette_.place.line, "palette '" + palette_.name + "' has no 'end'");
        if (mode_ == Mode::Grid) Fail(sprite_.place.line, "sprite '" + sprite_.name + "' has no 'end'");
    }

private:
    enum class Mode { Top, Palette, Grid };

    [[noreturn]] void Fail(int line, const std::string& reason) const { throw ArtError(file_, line, reason); }
    [[noreturn]] void Fail(const std::string& reason) const { Fail(lineNo_, reason); }

    void Line(std::string_view raw) {
        const std::string_view code = Trim(Code(raw));
        // Tells a line that is only a comment from a blank one; both have empty code. Inside a
        // grid the first is skipped, while the second is an error.
        const bool comment = !Trim(raw).empty() && Trim(raw).front() == ';';
        switch (mode_) {
            case Mode::Top:
                if (!code.empty()) Directive(code);
                return;
            case Mode::Palette:
                if (!code.empty()) PaletteLine(code);
                return;
            case Mode::Grid:
                if (comment) return;
                GridLine(raw, code);
                return;
        }
    }

    // ---- Top level ----

    void Directive(std::string_view code) {
        // Line passes only trimmed, non-empty code, so there is a first word.
        const std::vector<std::string_view> w = Words(code);
        const std::string_view key = w[0];
        if (key == "palette") return PaletteHeader(w);
        if (key == "atlas") {
            Expect(w, 2, "atlas <Name>");
            if (!IsAtlasName(w[1])) Fail("atlas name '" + std::string(w[1]) + "' must be letters, digits, '_' or '-'");
            atlas_ = std::string(w[1]);
            return;
        }
        if (key == "use") {
            Expect(w, 2, "use <Palette>");
            use_ = std::string(w[1]);
            // Kept beside the name because the palette may not have been read yet; a later error
            // about it can then point at the 'use' line instead of the sprite.
            useLine_ = lineNo_;
            return;
        }
        if (key == "ppu") {
            Expect(w, 2, "ppu <pixels per unit>");
            const float v = Float(w[1], "ppu");
            if (!(v > 0)) Fail("ppu must be above 0, not " + std::string(w[1]));
            ppu_ = v;
            return;
        }
        if (key == "sprite") return SpriteHeader(w);
        if (key == "recolor") return RecolorLine(w);
        if (key == "end") Fail("'end' without an open palette or sprite");
        Fail("unknown keyword '" + std::string(key) + "'");
    }

    void Expect(const std::vector<std::string_view>& w, std::size_t count, const char* form) const {
        if (w.size() != count) Fail("expected '" + std::string(form) + "'");
    }

    float Float(std::string_view word, const std::string& what) const {
        float v = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // The whole word has to be consumed, so "16px" is refused although it starts with a
        // number. from_chars also accepts "inf" and "nan", which the last test keeps out.
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
            Fail(what + " needs a number, not '" + std::string(word) + "'");
        return v;
    }

    int Count(std::string_view word, const std::string& what) const {
        int v = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // Refusing values below 1 leaves 0 free to mean that no frame count was given, which
        // GridLine and EndGrid test for.
        if (ec != std::errc() || end != word.data() + word.size() || v < 1)
            Fail(what + " needs a whole number above 0, not '" + std::string(word) + "'");
        return v;
    }

    // Reads the options after a sprite's or recolour's name: frames, pivot, map, palette.
    void Options(const std::vector<std::string_view>& w, std::size_t i, SpriteSource& s, bool recolor) {
        std::set<std::string_view> seen;
        while (i < w.size()) {
            const std::string_view key = w[i];
            // 'map' and 'palette' belong to recolours only; on a sprite they are reported as
            // unknown.
            const bool known = key == "frames" || key == "pivot" || (recolor && (key == "map" || key == "palette"));
            if (!known) Fail("unknown keyword '" + std::string(key) + "'");
            if (!seen.insert(key).second) Fail("'" + std::string(key) + "' is given twice");
            ++i;
            if (key == "frames") {
                if (i >= w.size()) Fail("'frames' needs a count");
                s.frames = Count(w[i++], "frames");
            } else if (key == "pivot") {
                // Both words have to exist before either is read, hence i + 1.
                if (i + 1 >= w.size()) Fail("'pivot' needs x and y");
                s.pivot = Pivot{Float(w[i], "pivot"), Float(w[i + 1], "pivot")};
                i += 2;
            } else if (key == "palette") {
                if (i >= w.size()) Fail("'palette' needs a palette name");
                s.recolorPalette = std::string(w[i++]);
            } else {  // map
                std::set<char> from;
                // The list has no end mark: it stops at the first word that is not three
                // characters with '>' in the middle. In "map g>o h>p pivot 0 0" it takes two pairs
                // and leaves 'pivot' for the outer loop.
                for (; i < w.size() && w[i].size() == 3 && w[i][1] == '>'; ++i) {
                    // Only the character being replaced has to be unique. "g>o h>o" is fine, but
                    // "g>o g>p" would leave it open what g becomes.
                    if (!from.insert(w[i][0]).second) Fail("'map' swaps '" + std::string(1, w[i][0]) + "' twice");
                    s.map.emplace_back(w[i][0], w[i][2]);
                }
                if (s.map.empty()) Fail("'map' needs pairs such as g>o");
            }
        }
    }

    // Copies the settings in force at this line into the sprite, so a later 'atlas' or 'ppu' does
    // not affect it.
    void Start(SpriteSource& s, std::string_view name, const char* what) const {
        if (atlas_.empty()) Fail(std::string("a ") + what + " needs 'atlas' before it");
        s.name = std::string(name);
        s.place = {file_, lineNo_};
        s.atlas = atlas_;
        s.pixelsPerUnit = ppu_;
    }

    void SpriteHeader(const std::vector<std::string_view>& w) {
        if (w.size() < 2) Fail("expected 'sprite <Name> [frames N] [pivot x y]'");
        sprite_ = SpriteSource{};
        Start(sprite_, w[1], "sprite");
        if (use_.empty()) Fail("a sprite needs 'use' before it");
        sprite_.palette = use_;
        sprite_.paletteLine = useLine_;
        Options(w, 2, sprite_, false);
        // The first frame's grid exists from the start, so the grid code can use front() and
        // back() without checking for an empty list.
        sprite_.grids.emplace_back();
        // The indent is measured anew for each sprite, but all frames of one sprite share it.
        indent_.reset();
        mode_ = Mode::Grid;
    }

    // A recolour is complete on its one line, so it goes straight into the book and the mode stays
    // at the top level. The base is stored by name and may be defined further down or in another
    // file.
    void RecolorLine(const std::vector<std::string_view>& w) {
        if (w.size() < 4 || w[2] != "from")
            Fail("expected 'recolor <New> from <Base> [frames N] [map a>b ...] [palette P] [pivot x y]'");
        SpriteSource s;
        Start(s, w[1], "recolour");
        s.base = std::string(w[3]);
        Options(w, 4, s, true);
        book_.AddSprite(std::move(s));
    }

    // ---- Palettes ----

    void PaletteHeader(const std::vector<std::string_view>& w) {
        palette_ = PaletteSource{};
        // Two words are a palette without a base, which needs nothing more here.
        if (w.size() == 2) {
        } else if (w.size() == 4 && w[2] == "extends") {
            palette_.base = std::string(w[3]);
        } else {
            Fail("expected 'palette <Name> [extends <Base>]'");
        }
        palette_.name = std::string(w[1]);
        palette_.place = {file_, lineNo_};
        // Characters have to be unique within this block only. The base palette is not looked at
        // here, so an entry repeating one of its characters is not reported.
        keys_.clear();
        mode_ = Mode::Palette;
    }

    void PaletteLine(std::string_view code) {
        const std::vector<std::string_view> w = Words(code);
        if (w.size() == 1 && w[0] == "end") {
            book_.AddPalette(std::move(palette_));
            palette_ = PaletteSource{};
            mode_ = Mode::Top;
            return;
        }
        // Caught before the check of the entry's form, so that a forgotten 'end' is reported at
        // the palette's header and not as a bad entry on this line.
        if (w[0].size() > 1 && IsKeyword(w[0])) Fail(palette_.place.line, "palette '" + palette_.name + "' has no 'end'");
        if (w.size() != 2 || w[0].size() != 1)
            Fail("a palette entry is one character and a colour, such as 'g #3f8a3a'");
        const char key = w[0][0];
        // A byte above ASCII is refused whether char is signed or not: it is either negative or
        // greater than '~'. ';' is within the range but cannot arrive here, since it starts a
        // comment.
        if (key < '!' || key > '~') Fail("palette characters are printable ASCII");
        if (!keys_.insert(key).second) Fail("repeated palette character '" + std::string(1, key) + "'");
        palette_.entries.push_back({key, Colour(w[1]), lineNo_});
    }

    Rgba Colour(std::string_view w) const {
        if (w == "transparent") return {};
        const bool ok = (w.size() == 7 || w.size() == 9) && w[0] == '#';
        // Alpha starts at 255, so the six-digit form is opaque: #3f8a3a gives 63, 138, 58, 255.
        // Eight digits overwrite it.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        // The accepted lengths, 7 and 9, leave an even number of digits after '#', so w[i + 1] is
        // always inside the word. For a wrong length the loop does not run and the check after it
        // fails.
        for (std::size_t i = 1; ok && i < w.size(); i += 2) {
            const int hi = Hex(w[i]), lo = Hex(w[i + 1]);
            if (hi < 0 || lo < 0) Fail("malformed colour '" + std::string(w) + "': use #RRGGBB, #RRGGBBAA or transparent");
            bytes[(i - 1) / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (!ok) Fail("malformed colour '" + std::string(w) + "': use #RRGGBB, #RRGGBBAA or transparent");
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    // ---- Grids ----

    void GridLine(std::string_view raw, std::string_view code) {
        if (code.empty()) Fail("blank line inside sprite '" + sprite_.name + "' (its grid ends with 'end')");
        // Tested before anything else is made of the line, so a row cannot consist of just the
        // characters "end".
        if (code == "end") return EndGrid();
        const std::vector<std::string_view> w = Words(code);
        // A row may happen to spell a keyword, so a single word such as "use" is still taken as
        // pixels. Only a keyword followed by more words is read as a directive after a missing
        // 'end'.
        if (w.size() > 1 && IsKeyword(w[0]))
            Fail(sprite_.place.line, "sprite '" + sprite_.name + "' has no 'end' before line " + std::to_string(lineNo_));
        // "---" separates frames only when the header gave 'frames'. Without it, the same text is
        // a row of three '-' pixels.
        if (sprite_.frames > 0 && code == "---") {
            if (sprite_.grids.back().empty()) Fail("frame " + std::to_string(sprite_.grids.size()) + " of sprite '" + sprite_.name + "' has no rows");
            CheckFrameSize();
            sprite_.grids.emplace_back();
            return;
        }
        // Trailing whitespace and a trailing comment are not part of the row.
        std::string_view row = Code(raw);
        while (!row.empty() && IsSpace(row.back())) row.remove_suffix(1);
        std::size_t lead = 0;
        while (lead < row.size() && IsSpace(row[lead])) ++lead;
        // The first row's leading whitespace is kept as text, and later rows must begin with
        // exactly the same characters, so a tab does not match spaces. Whitespace beyond it stays
        // in the row and counts towards its width.
        if (!indent_) indent_ = std::string(row.substr(0, lead));
        if (row.substr(0, indent_->size()) != *indent_)
            Fail("row is indented less than the first row of sprite '" + sprite_.name + "'");
        GridRow r;
        r.text = std::string(row.substr(indent_->size()));
        r.line = lineNo_;
        // Columns count from 1: after an indent of four spaces the first pixel is in column 5.
        r.column = static_cast<int>(indent_->size()) + 1;
        Grid& grid = sprite_.grids.back();
        const Grid& first = sprite_.grids.front();
        // Rows are compared with the first row of their own frame, and the first row of a later
        // frame with frame 1. Together the two checks give all rows of the sprite one width.
        if (!grid.empty() && grid.front().text.size() != r.text.size())
            Fail("rows of unequal length: this row is " + std::to_string(r.text.size()) + " wide, the first row of sprite '" +
                 sprite_.name + "' is " + std::to_string(grid.front().text.size()));
        if (grid.empty() && !first.empty() && first.front().text.size() != r.text.size())
            Fail("frames of unequal size: frame " + std::to_string(sprite_.grids.size()) + " of sprite '" + sprite_.name +
                 "' is " + std::to_string(r.text.size()) + " wide, frame 1 is " + std::to_string(first.front().text.size()));
        grid.push_back(std::move(r));
    }

    // Compares the finished frame's height with frame 1; for frame 1 itself this is trivially
    // equal. The frame must have a row, because the error uses its first one, so callers reject
    // empty frames beforehand.
    void CheckFrameSize() const {
        const Grid& grid = sprite_.grids.back();
        const Grid& first = sprite_.grids.front();
        if (grid.size() != first.size())
            Fail(grid.front().line, "frames of unequal size: frame " + std::to_string(sprite_.grids.size()) + " of sprite '" +
                                        sprite_.name + "' has " + std::to_string(grid.size()) + " rows, frame 1 has " +
                                        std::to_string(first.size()));
    }

    void EndGrid() {
        // Also catches a "---" directly before 'end', which opened a frame that got no rows.
        if (sprite_.grids.back().empty()) {
            if (sprite_.grids.size() == 1) Fail("sprite '" + sprite_.name + "' has no rows");
            Fail("frame " + std::to_string(sprite_.grids.size()) + " of sprite '" + sprite_.name + "' has no rows");
        }
        CheckFrameSize();
        const int found = static_cast<int>(sprite_.grids.size());
        // Without 'frames' no separator was recognised, so there is exactly one grid and nothing
        // to compare.
        if (sprite_.frames > 0 && found != sprite_.frames)
            Fail(sprite_.place.line, "wrong frame count: sprite '" + sprite_.name + "' says frames " +
                                         std::to_string(sprite_.frames) + " but has " + std::to_string(found));
        book_.AddSprite(std::move(sprite_));
        // The sprite was moved from, so it is replaced with a fresh one before the next header.
        sprite_ = SpriteSource{};
        mode_ = Mode::Top;
    }

    std::string_view text_;
    const std::string& file_;
    ArtBook& book_;
    int lineNo_ = 0;
    Mode mode_ = Mode::Top;
    // What holds until changed, within the file.
    std::string atlas_;
    std::string use_;
    int useLine_ = 0;
    float ppu_ = 16;
    // The block being read.
    PaletteSource palette_;
    // Characters seen so far in the open palette.
    std::set<char> keys_;
    SpriteSource sprite_;
    // Empty until the first row of the open sprite is read; a first row without indent sets it to
    // an empty string.
    std::optional<std::string> indent_;
};

}  // namespace

void ArtParser::Parse(std::string_view text, const std::string& file, ArtBook& book) { Parser(text, file, book).Run(); }

}  // namespace artc
