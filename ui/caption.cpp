#include "ui/caption.h"

// The build's two settings, written by the build itself (see ui/caption.cmake).
#include "caption_settings.h"

namespace tavrelo {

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
