#pragma once
// The window's caption, built from the two names a build may give: the author's name and the web
// address (the CMake cache settings TAVRELO_AUTHOR_NAME and TAVRELO_WEB_ADDRESS).
#include <QString>
#include <QStringView>

namespace tavrelo {

// "Tavrelo", two blanks, the name, three blanks, the address. Each part that is empty (or only
// blanks) is left out together with the blanks before it, so a build that gives neither shows
// just "Tavrelo", one with only a name "Tavrelo  Name", one with only an address
// "Tavrelo   example.org". Surrounding blanks of the two settings are dropped.
QString WindowCaption(QStringView authorName, QStringView webAddress);

// The caption of this build's window: WindowCaption of the two settings it was built with.
QString Form1Caption();

} // namespace tavrelo
