// Access keys of the menus (Alt+G opens Game, the underlined letter of an
// open menu chooses its item), chosen from the captions of the language in
// use, so every language has them and no translator keeps a list.
#pragma once

#include <string>
#include <vector>

// One menu's captions (nullptr for none: a separator) with an access key
// marked in each by '&' before its character, a literal '&' doubled. Each
// caption takes the first character that no caption before it in the menu
// has taken, compared without case: its first letter or digit, else the
// first of one of its later words, else any other. A caption whose
// letters are all taken gets none. keyOf[i], where it is not -1, is the
// byte offset of the character caption i must take (the same command in
// another menu took it); it is taken first.
std::vector<std::string> WithAccessKeys(const std::vector<const char*>& captions, const std::vector<int>& keyOf);

// The byte offset in the unmarked caption of the character marked as the
// access key, or -1 for none.
int AccessKeyOffset(const std::string& marked);
