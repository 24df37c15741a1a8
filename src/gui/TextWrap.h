#pragma once

#include <cstddef>
#include <string>

// Breaks `text` into lines of at most `lineLength` characters for a box of
// fixed width: at blanks (which go) or after a "/" (which stays, so a long
// path breaks between its folders). A run with no break in it stays whole,
// and a line feed already in the text starts a line.
std::string WrapText(const std::string& text, std::size_t lineLength);
