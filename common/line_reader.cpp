#include "common/line_reader.h"

#include "common/utf8.h"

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
    if (cut) line.resize(WholeUtf8Length(line));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}
