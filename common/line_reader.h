// Reading whole lines from files that may be truncated, edited by hand or
// hostile: memory stays bounded however long a line is.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "common/text_cursor.h"

// One line without its end (LF or CR LF). At most maxBytes are kept, cut
// before a UTF-8 character that would not fit whole; the rest of a longer
// line is skipped. False at the end of the input when nothing was read.
bool ReadLine(std::istream& in, std::string& line, std::size_t maxBytes);
bool ReadLine(TextCursor& in, std::string& line, std::size_t maxBytes);
