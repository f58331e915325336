#include "common/line_reader.h"

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops a character that the cut at the end of line split.
void DropSplitCharacter(std::string& line) {
    std::size_t end = line.size();
    while (end > 0 && IsContinuationByte(line[end - 1])) --end;
    if (end == 0) return;
    const auto lead = static_cast<unsigned char>(line[end - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (line.size() - (end - 1) < length) line.resize(end - 1);
}

}  // namespace

bool ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return false;
    bool any = false;
    bool cut = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) break;
        any = true;
        if (c == '\n') break;
        if (line.size() < maxBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            cut = true;
        }
    }
    if (cut) DropSplitCharacter(line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}
