#include "ui/caption.h"

namespace tavrelo {

// The build passes both settings in; a compiler run without them gets a window named just
// "Tavrelo", never a made-up name or address.
#ifndef TAVRELO_AUTHOR_NAME
#define TAVRELO_AUTHOR_NAME ""
#endif
#ifndef TAVRELO_WEB_ADDRESS
#define TAVRELO_WEB_ADDRESS ""
#endif

QString WindowCaption(QStringView authorName, QStringView webAddress)
{
    QString caption = QStringLiteral("Tavrelo");
    if (const QStringView name = authorName.trimmed(); !name.isEmpty())
        caption.append(u"  ").append(name);
    if (const QStringView address = webAddress.trimmed(); !address.isEmpty())
        caption.append(u"   ").append(address);
    return caption;
}

QString Form1Caption()
{
    return WindowCaption(QString::fromUtf8(TAVRELO_AUTHOR_NAME), QString::fromUtf8(TAVRELO_WEB_ADDRESS));
}

} // namespace tavrelo
