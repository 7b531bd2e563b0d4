#pragma once
// Texts between the program's UTF-8 and the window system's UTF-16, and the few texts the Windows
// window builds itself: its caption, its title for the error box, the box's text.
#include <string>
#include <string_view>

namespace tavrelo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A field's caret and selection count characters; the edit control counts UTF-16 units, and a
// character beyond the basic plane takes two.
int CharacterIndex(std::wstring_view text, int utf16Position);
int Utf16Position(std::wstring_view text, int characterIndex);

// "Tavrelo", two blanks and the author's name, three blanks and the web address; a part that is
// empty or only blanks is left out with the blanks before it. Surrounding blanks are dropped.
std::string WindowCaption(std::string_view authorName, std::string_view webAddress);
// The caption of this build's window, from the two settings it was built with.
std::wstring Form1Caption();

// The error box's text: the message, and a full stop after it unless it ends in punctuation or a
// blank (every byte up to '.').
std::wstring ErrorBoxText(const std::string& utf8Message);

// The program's title from its file's path: the name after the last backslash, cut before its
// first dot, the first letter upper case and the rest lower case ("C:\x\tavrelo.exe" -> "Tavrelo").
std::wstring ApplicationTitle(std::wstring_view programPath);

} // namespace tavrelo::win32
