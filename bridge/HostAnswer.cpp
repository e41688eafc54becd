#include "bridge/HostAnswer.h"

#include <locale>
#include <sstream>

// Stream extraction leaves 0 when no number starts the text and the nearest bound when the
// number does not fit, so its value is the answer even when the stream fails
int readHostInt(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    int value = 0;
    stream >> value;
    return value;
}
