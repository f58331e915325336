// Text cut to a width with an ellipsis, for every backend: the search is
// here, the measuring in the toolkit.
#pragma once

#include <functional>
#include <string>

// The longest run of whole characters of utf8 (never a cut inside a code
// point) followed by "…" that measures at most width; the text itself when it
// fits, and nothing when not even the ellipsis does. measure gives a UTF-8
// text's width in the units of width.
std::string ElideText(const std::string& utf8, int width, const std::function<int(const std::string&)>& measure);
// The same, cut only before a blank, so no word is left in pieces (the blanks
// before the ellipsis dropped); by characters when not even the first word
// fits.
std::string ElideAtWords(const std::string& utf8, int width, const std::function<int(const std::string&)>& measure);
