/*
 * Runs one line loop over two byte sources, a stream's buffer and a TextCursor, beside small
 * helpers for marks and blanks. The sources hold a pointer or reference, so the caller's position
 * advances. Going straight to the stream buffer leaves the stream's state flags unset at the end,
 * so the returned bool is what ends a loop.
 */
#include "common/line_reader.h"

#include "common/utf8.h"

namespace {

constexpr int END = std::char_traits<char>::eof();

// Bump gives the current character and moves on; END at the end.
struct StreamBytes {
    std::streambuf* buffer;
    int Bump() { return buffer->sbumpc(); }
};
struct CursorBytes {
    TextCursor& text;
    // Unsigned, so that a 0xFF byte is not taken for END.
    int Bump() { return text.at < text.end ? static_cast<unsigned char>(*text.at++) : END; }
};

template <typename Bytes>
bool ReadLineOf(Bytes bytes, std::string& line, std::size_t maxBytes) {
    line.clear();
    bool any = false;
    bool cut = false;
    for (;;) {
        const int c = bytes.Bump();
        if (c == END) break;
        // Set before the line-end test: an empty line still returns true.
        any = true;
        if (c == '\n') break;
        if (line.size() < maxBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            cut = true;
        }
    }
    if (cut) line.resize(WholeUtf8Length(line));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

}  // namespace

bool ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        line.clear();
        return false;
    }
    return ReadLineOf(StreamBytes{buffer}, line, maxBytes);
}

bool ReadLine(TextCursor& in, std::string& line, std::size_t maxBytes) {
    return ReadLineOf(CursorBytes{in}, line, maxBytes);
}

void SkipByteOrderMark(std::istream& in) {
    if (in.peek() != 0xEF) return;
    char mark[3] = {};
    in.read(mark, 3);
    if (!(in.gcount() == 3 && mark[1] == '\xBB' && mark[2] == '\xBF')) {
        // A file shorter than three bytes has set failbit, with which seekg would do nothing. The
        // seek goes to the very start, so call this before reading anything else.
        in.clear();
        in.seekg(0);
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos; }
