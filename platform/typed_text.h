// The character limit of an edit box, for every backend: the rule is here,
// the box in the toolkit. Both desktop toolkits hold an edit box's text in
// UTF-16, so that is what the rule reads.
#pragma once

#include <cstddef>
#include <string>

// Cuts text (UTF-16) to at most maxCharacters code points after the player
// typed or pasted into it with the caret (a UTF-16 index) left at the end
// of what came in. What is too much is taken from just before the caret, so
// a key past the limit is refused, a paste is cut to fit, and the text on
// both sides of it stays; the caret moves back with the cut. Never splits a
// surrogate pair. False when the text was within the limit.
bool FitTypedText(std::u16string& text, std::size_t& caret, int maxCharacters);
