// Handing the window icon to the window system at start reads no picture: no image format plugin
// is even looked for. Its own process, since any picture read before would have looked already.
#include "ui/platform/application.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <QTest>

using namespace tavrelo;

namespace {

QStringList g_pluginMessages;

void CollectPluginMessages(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArrayView(context.category).startsWith("qt.core.plugin"))
        g_pluginMessages.push_back(message);
}

} // namespace

class IconStartTest : public QObject {
    Q_OBJECT

private slots:
    void everySizeWithoutLookingForImagePlugins();
};

void IconStartTest::everySizeWithoutLookingForImagePlugins()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(CollectPluginMessages);
    Application application(QStringLiteral("/usr/bin/tavrelo"));
    const QIcon& icon = application.icon();
    // As an X11 window takes its icon: every size there is, each as a picture.
    const QList<QSize> sizes = icon.availableSizes();
    for (const QSize& size : sizes)
        QCOMPARE(icon.pixmap(size).size(), size);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(sizes.size(), 7);
    QVERIFY2(g_pluginMessages.filter(QStringLiteral("imageformats")).isEmpty(),
        qPrintable(g_pluginMessages.join(QLatin1Char('\n'))));
}

QTEST_MAIN(IconStartTest)
#include "icon_start_test.moc"
