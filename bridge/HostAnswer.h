#pragma once

#include <string>

// A number the host sends as text, such as the banner height, read as an int: 0 when no number
// starts the text, the nearest bound when the number does not fit
int readHostInt(const std::string& text);
