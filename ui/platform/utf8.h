#pragma once
// The program's own texts (captions, control names) are UTF-8; the toolkit's strings are UTF-16.
#include <QString>

#include <string_view>

namespace tavrelo {

// A UTF-8 text of the program's own (a caption, a control's name) for the toolkit.
inline QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text);
}

} // namespace tavrelo
