// Reading whole lines from files that may be truncated, edited by hand or
// hostile: memory stays bounded however long a line is.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "common/text_cursor.h"

// One line without its end (LF or CR LF). At most maxBytes are kept, cut
// before a UTF-8 character that would not fit whole; the rest of a longer
// line is skipped. False at the end of the input when nothing was read.
bool ReadLine(std::istream& in, std::string& line, std::size_t maxBytes);
bool ReadLine(TextCursor& in, std::string& line, std::size_t maxBytes);

// Skips the byte-order mark an editor may put at the start of a file; a
// stream that starts otherwise is left where it was.
void SkipByteOrderMark(std::istream& in);

// Blanks and tabs at either end taken off.
std::string_view Trim(std::string_view text);
// Nothing but blanks, tabs, carriage returns and form feeds: what an editor
// shows as an empty line.
bool IsBlankLine(std::string_view line);
